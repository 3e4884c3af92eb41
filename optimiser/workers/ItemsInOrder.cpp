#include "ItemsInOrder.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Document.h"

namespace {

std::string Formatted(const char* format, va_list args) {
    if (format == nullptr) return {};
    va_list counting;
    va_copy(counting, args);
    const int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Stands for the source of a held report when it is handed on: the source
// may be gone by then, and the sink only asks for its class.
class ReportedClass final : public CLowCoreObject {
public:
    explicit ReportedClass(int classId) : m_ClassId(classId) {}
    int GetClassID() const override { return m_ClassId; }

private:
    int m_ClassId;
};

struct HeldReport {
    enum class Kind { Text, Coded, Filter };
    Kind kind = Kind::Text;
    int sourceClass = -1;  // -1: no source
    int32_t code = 0;
    int64_t value = 0;
    uint8_t level = 0;
    bool hasText = false;
    std::string text;
};

class HeldMessages;

// The item the calling thread is working on, and the sink it belongs to.
struct ItemInWork {
    const HeldMessages* sink = nullptr;
    std::vector<HeldReport>* reports = nullptr;
};
thread_local ItemInWork t_Item;

// Takes the document's place as its sink for the run. A report made within
// an item's work is held for the item; any other goes straight on.
class HeldMessages final : public CLowCoreInterface {
public:
    HeldMessages(CSWF& doc, size_t count) : m_Doc(doc), m_Sink(*doc.m_pMessages), m_Held(count) {
        m_Depth = m_Sink.m_Depth;
        m_LastCode = m_Sink.m_LastCode;
        m_Doc.m_pMessages = this;
    }
    ~HeldMessages() override { m_Doc.m_pMessages = &m_Sink; }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // Runs work(index) with its reports held.
    void Work(size_t index, const std::function<void(size_t)>& work) {
        const ItemInWork outer = t_Item;
        t_Item = {this, &m_Held[index]};
        struct Restore {
            ItemInWork outer;
            ~Restore() { t_Item = outer; }
        } restore{outer};
        work(index);
    }

    // Hands the item's held reports to the sink.
    void Release(size_t index) {
        std::vector<HeldReport> reports = std::move(m_Held[index]);
        for (const HeldReport& report : reports) {
            if (report.kind == HeldReport::Kind::Coded) {
                const ReportedClass source(report.sourceClass);
                Pass(report, report.sourceClass >= 0 ? &source : nullptr);
            } else {
                Pass(report, nullptr);
            }
        }
    }

    __attribute__((format(printf, 2, 3))) void AddString(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        HeldReport report{HeldReport::Kind::Text, -1, 0, 0, 0, true, Formatted(format, args)};
        va_end(args);
        Take(std::move(report), nullptr);
    }

    __attribute__((format(printf, 6, 7))) void AddMessage(CLowCoreObject* source, int32_t code, int64_t value,
                                                          uint8_t level, const char* format, ...) override {
        va_list args;
        va_start(args, format);
        HeldReport report{HeldReport::Kind::Coded,
                          source != nullptr ? source->GetClassID() : -1,
                          code,
                          value,
                          level,
                          format != nullptr,
                          Formatted(format, args)};
        va_end(args);
        Take(std::move(report), source);
    }

    bool containsFilter() override {
        std::lock_guard lock(m_SinkMutex);
        return m_Sink.containsFilter();
    }

    void foundFilter() override {
        HeldReport report;
        report.kind = HeldReport::Kind::Filter;
        Take(std::move(report), nullptr);
    }

private:
    void Take(HeldReport report, const CLowCoreObject* source) {
        if (t_Item.sink == this) {
            t_Item.reports->push_back(std::move(report));
        } else {
            Pass(report, source);
        }
    }

    void Pass(const HeldReport& report, const CLowCoreObject* source) {
        std::lock_guard lock(m_SinkMutex);
        switch (report.kind) {
            case HeldReport::Kind::Text: m_Sink.AddString("%s", report.text.c_str()); break;
            case HeldReport::Kind::Coded:
                m_LastCode = report.code;
                m_Sink.AddMessage(const_cast<CLowCoreObject*>(source), report.code, report.value, report.level,
                                  report.hasText ? "%s" : nullptr, report.text.c_str());
                break;
            case HeldReport::Kind::Filter: m_Sink.foundFilter(); break;
        }
    }

    CSWF& m_Doc;
    CLowCoreInterface& m_Sink;
    std::mutex m_SinkMutex;
    std::vector<std::vector<HeldReport>> m_Held;
};

}  // namespace

void RunItemsInOrder(CSWF* doc, WorkerPool* pool, size_t count, const std::function<void(size_t)>& work,
                     const std::function<void(size_t)>& finish) {
    const bool oneThread = pool == nullptr || pool->Threads() <= 1 || count <= 1;
    if (oneThread || doc == nullptr || doc->m_pMessages == nullptr) {
        RunInOrder(pool, count, work, finish);
        return;
    }
    HeldMessages held(*doc, count);
    RunInOrder(
        pool, count, [&](size_t i) { held.Work(i, work); },
        [&](size_t i) {
            held.Release(i);
            if (finish) finish(i);
        });
}
