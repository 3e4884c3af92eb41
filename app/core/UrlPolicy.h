// Which addresses a previewed movie may have opened on the desktop. A movie
// is untrusted input: with the "allowURL" preference on, only an address that
// a click on one of its buttons asks for is opened, and only a web page or a
// mail address; everything else is refused. With the preference off nothing
// is opened.
#pragma once

#include <string_view>

// What asked for the address: the release of a button under the mouse, or a
// script that runs by itself as the movie plays.
enum class UrlOrigin { Click, FrameScript };

enum class UrlVerdict {
    Open,
    NotAllowed,     // the preference is off
    NotAClick,      // a frame script asked, not the user
    SchemeRefused,  // not an http, https or mailto address, or not a whole one
};

UrlVerdict JudgeUrlRequest(std::string_view url, UrlOrigin origin, bool allowURL);

// The text key of the reason for a refusal, for the log.
const char* UrlRefusalKey(UrlVerdict verdict);
