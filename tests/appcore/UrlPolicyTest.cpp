#include <gtest/gtest.h>

#include <string>

#include "UrlPolicy.h"

namespace {

TEST(UrlPolicy, OnlyAClickedWebOrMailAddressIsOpenedAndOnlyWhenAllowed) {
    struct Case {
        std::string url;
        UrlVerdict clicked;  // allowed, asked for by a button
    };
    const Case cases[] = {
        {"http://example.com", UrlVerdict::Open},
        {"https://example.com/a/b?c=d#e", UrlVerdict::Open},
        {"HTTPS://Example.com", UrlVerdict::Open},
        {"http://user@example.com:8080", UrlVerdict::Open},
        {"mailto:someone@example.com", UrlVerdict::Open},
        {"MailTo:someone@example.com?subject=hi", UrlVerdict::Open},
        {"ftp://example.com/file", UrlVerdict::SchemeRefused},
        {"file:///etc/passwd", UrlVerdict::SchemeRefused},
        {"javascript:alert(1)", UrlVerdict::SchemeRefused},
        {"FSCommand:quit", UrlVerdict::SchemeRefused},
        {"vbscript:x", UrlVerdict::SchemeRefused},
        {"smb://host/share", UrlVerdict::SchemeRefused},
        {"page.html", UrlVerdict::SchemeRefused},  // relative to the movie's file
        {"/etc/passwd", UrlVerdict::SchemeRefused},
        {"//example.com", UrlVerdict::SchemeRefused},
        {"", UrlVerdict::SchemeRefused},
        {"http:", UrlVerdict::SchemeRefused},
        {"http:example.com", UrlVerdict::SchemeRefused},
        {"http://", UrlVerdict::SchemeRefused},
        {"http:///path", UrlVerdict::SchemeRefused},
        {"https://exa mple.com", UrlVerdict::SchemeRefused},
        {"mailto:", UrlVerdict::SchemeRefused},
        {"http://example.com/\nfile:///x", UrlVerdict::SchemeRefused},
        {std::string("http://example.com/\0x", 21), UrlVerdict::SchemeRefused},
        {"http://example.com/\x7F", UrlVerdict::SchemeRefused},
        {" http://example.com", UrlVerdict::SchemeRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(JudgeUrlRequest(c.url, UrlOrigin::Click, true), c.clicked);
        // A script never opens anything by itself, nor does anything open
        // with the preference off.
        EXPECT_EQ(JudgeUrlRequest(c.url, UrlOrigin::FrameScript, true), UrlVerdict::NotAClick);
        EXPECT_EQ(JudgeUrlRequest(c.url, UrlOrigin::Click, false), UrlVerdict::NotAllowed);
        EXPECT_EQ(JudgeUrlRequest(c.url, UrlOrigin::FrameScript, false), UrlVerdict::NotAllowed);
    }
}

}  // namespace
