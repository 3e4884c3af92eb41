// The per-file driver: reads the movie, runs the passes in their fixed order
// under the parameter set, writes the result and records it.
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "AtomicFile.h"
#include "Document.h"
#include "FailureReasons.h"
#include "LocalizedStrings.h"
#include "LowCoreMessages.h"
#include "OptimizationError.h"
#include "OutputPath.h"
#include "ProgressController.h"
#include "SWFInput.h"
#include "SWFStream.h"

// What the driver owns for one file; all of it goes when the file is done.
struct ProgressController::FileWork {
    std::string path;
    std::shared_ptr<CLowCoreMessages::LogArray> log = std::make_shared<CLowCoreMessages::LogArray>();
    CLowCoreMessages sink;
    CSWF document{nullptr, NoItemStyle, true};
    std::unique_ptr<CSWFStream> input;
    // The output is the movie as read: optimising did not make it smaller.
    bool keptAsRead = false;
};

namespace {

[[noreturn]] void Fail(OptimizationErrorCode code, std::string reason = {}) {
    throw OptimizationError(code, std::move(reason));
}

// A fatal report of the library fails the file: a movie whose data ends
// inside a tag is damaged, not valid SWF; any other fatal error (such as
// memory that could not be had) leaves a movie that is not whole, so it is
// not optimised. `step` names what was in work.
void FailOnFatalError(const CLowCoreMessages& sink, const CSWF& document, const char* step) {
    if (sink.m_FatalCode == 0) return;
    if (document.m_pTags->m_CutTagOffset >= 0) Fail(OptimizationErrorCode::NotValidSWF, CutTagReason(document));
    Fail(OptimizationErrorCode::NotOptimized, StepFailureReason(step, ReportCause(sink.m_FatalCode, {})));
}

// Runs a step's work; anything thrown out of it ends the file as not
// optimised, the way the sound and video re-encoders' failures do.
template <class Work>
void Guarded(const char* step, Work&& work) {
    try {
        work();
    } catch (...) {
        Fail(OptimizationErrorCode::NotOptimized, StepFailureReason(step, ExceptionCause(std::current_exception())));
    }
}

// Points the document's reports at `sink` for the life of the guard, and
// detaches them when it goes, however the scope is left: a sink that lives
// in a function must not outlive it in the document.
class SinkWhileInScope {
public:
    SinkWhileInScope(CSWF& document, CLowCoreInterface& sink) : m_Document(document) { m_Document.m_pMessages = &sink; }
    ~SinkWhileInScope() { m_Document.m_pMessages = nullptr; }
    SinkWhileInScope(const SinkWhileInScope&) = delete;
    SinkWhileInScope& operator=(const SinkWhileInScope&) = delete;

private:
    CSWF& m_Document;
};

// Calls a slot of the pass table; an empty slot is a pass not built yet.
template <class Slot, class... Args>
void RunPass(const Slot& slot, Args&&... args) {
    if (slot) slot(std::forward<Args>(args)...);
}

}  // namespace

void ProgressController::optimizationTask() noexcept {
    if (_currentTask >= _tasks.size()) return;
    FileWork work;
    work.path = _tasks[_currentTask].name;
    work.sink.SetLogArray(work.log);
    work.document.m_pMessages = &work.sink;
    try {
        readMovie(work);
        runPasses(work);
        writeMovie(work);
        recordAndSave(work);
    } catch (const OptimizationError& error) {
        const OptimizationErrorCode code = error.code();
        const std::string argument = code == OptimizationErrorCode::NotWritten ? outputPathText(work.path) : work.path;
        endFailedFile(work, FormatString(LocalizedString(ErrorMessagesFormat[static_cast<size_t>(code)]), argument),
                      error.reason());
    } catch (...) {
        const size_t unknown = static_cast<size_t>(OptimizationErrorCode::Unknown);
        endFailedFile(work, FormatString(LocalizedString(ErrorMessagesFormat[unknown]), work.path),
                      ExceptionCause(std::current_exception()));
    }
}

void ProgressController::enterStep(int32_t step) {
    setCurrentProgress(step);
    if (step >= 1 && terminateFlag()) Fail(OptimizationErrorCode::Cancelled);
}

// Steps 0 and 1: the bytes, the input stream, the parse, the filter question.
void ProgressController::readMovie(FileWork& work) {
    setCurrentProgress(0);
    if (_observer != nullptr) _observer->taskStarted(work.path);
    SWFInputFailure inputFailure{};
    auto bytes = dataWithContentsOfSWF(work.path, &inputFailure);
    if (!bytes) Fail(OptimizationErrorCode::NotValidSWF, InputFailureReason(inputFailure));
    _data = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));

    work.input = std::make_unique<CSWFStream>();
    work.input->m_pMessages = &work.sink;
    if (_data->size() > std::numeric_limits<uint32_t>::max())
        Fail(OptimizationErrorCode::Unknown, InputFailureReason(SWFInputFailure::TooLarge));
    if (!_data->empty() && !work.input->WriteBuf(_data->data(), static_cast<uint32_t>(_data->size())))
        Fail(OptimizationErrorCode::Unknown, LocalizedString("OutOfMemoryCause"));
    work.input->SetPosition(0);
    if (_isPreview && _passes.ReadStatistics) {
        // The statistics read reports nothing to the file's log.
        work.input->m_pMessages = nullptr;
        _info = _passes.ReadStatistics(*work.input);
        work.input->SetPosition(0);
        work.input->m_pMessages = &work.sink;
    }

    enterStep(1);
    // DoAction and DoInitAction bodies stay raw bytes.
    work.document.m_ParseActions = false;
    const bool read = work.document.ReadSWF(work.input.get());
    // What was read of a movie that did not read whole is not the movie: a
    // fatal report (the data ends inside a tag, memory could not be had)
    // says why; else the library's last report does, or where the data of
    // a movie cut short ends.
    FailOnFatalError(work.sink, work.document, "ReadStep");
    if (!read) Fail(OptimizationErrorCode::NotValidSWF, ReadFailureReason(*_data, work.sink.m_LastCode));
    if (work.document.m_CutShortAt != 0) Fail(OptimizationErrorCode::NotValidSWF, CutShortReason(work.document));
    if (work.sink.containsFilter()) {
        const FilterAnswer answer = AnswerAboutFilters(work.path, _filterQuestion, _filterCancelFlag);
        if (!answer.note.empty()) work.sink.AddString("%s", answer.note.c_str());
        // The file then ends as cancelled at the next step, and the run stops.
        if (answer.cancel) setTerminateFlag(true);
    }
    work.input.reset();
}

// Steps 2 to 17, each pass only when its setting is on. The dictionary is
// built once after the DefineBits conversion; the two passes that delete or
// move definitions run last.
void ProgressController::runPasses(FileWork& work) {
    const ParameterSet& p = _params;
    CSWF& doc = work.document;
    // Each step runs guarded and is named in the reason when it fails; a pass
    // that met a fatal error may have left the movie incomplete.
    auto step = [&](int32_t number, const char* flag, const char* name, auto&& action) {
        enterStep(number);
        if (flag != nullptr && !p.GetBool(flag)) return;
        Guarded(name, action);
        FailOnFatalError(work.sink, doc, name);
    };

    step(2, PicturesKey, "ConvertPicturesStep", [&] { RunPass(_passes.ConvertDefineBitsToDefineBitsJpeg2, doc); });
    step(3, nullptr, "DictionaryStep", [&] {
        if (_passes.BuildDictionary) doc.SetTable(_passes.BuildDictionary(doc).release());
    });
    step(4, nullptr, "ReduceShapesStep", [&] {
        doc.m_pHeader->m_Compressed = CompressOutput(p, doc.m_pHeader->m_Compressed);
        if (p.GetBool(UseReduceInShapesKey)) RunPass(_passes.OptimizeReduce, doc, ShapeReduceArguments(p));
    });
    step(5, ZBufferKey, "KnifeStep", [&] { RunPass(_passes.OptimizeKnife, doc); });
    step(6, PicturesKey, "PicturesStep", [&] { RunPass(_passes.OptimizePictures, doc, PictureArgumentsOf(p)); });
    step(7, SoundsKey, "SoundsStep", [&] { RunPass(_passes.ReencodeSounds, doc, SoundLimitsOf(p)); });
    step(8, VideosKey, "VideosStep", [&] { RunPass(_passes.ReencodeVideos, doc, VideoArgumentsOf(p)); });
    step(9, ShapesKey, "ShapesStep", [&] { RunPass(_passes.OptimizeShapes, doc, ShapePrecisionArguments(p)); });
    step(10, ZeroKey, "ZeroStep", [&] { RunPass(_passes.OptimizeEdgesInShapes, doc); });
    step(11, ShapesStylesKey, "ShapesStylesStep", [&] { RunPass(_passes.RemoveNotUsedStyles, doc); });
    step(12, MorphsKey, "MorphsStep", [&] { RunPass(_passes.OptimizeMorphShapes, doc, MorphPrecisionArguments(p)); });
    step(13, UseReduceInFontsKey, "ReduceFontsStep",
         [&] { RunPass(_passes.OptimizeReduceFont, doc, FontReduceArguments(p)); });
    step(14, FontsKey, "FontsStep", [&] { RunPass(_passes.OptimizeFonts, doc, FontPrecisionArguments(p)); });
    step(15, ZeroInFontKey, "ZeroInFontStep", [&] { RunPass(_passes.OptimizeEdgesInFonts, doc); });
    step(16, NotUsedTagsKey, "NotUsedTagsStep", [&] { RunPass(_passes.RemoveNotUsedObjects, doc); });
    step(17, AllToSpriteKey, "AllToSpriteStep", [&] { RunPass(_passes.AllToSprite, doc, AllToSpriteRatio(p)); });
}

// Step 18: the document into a fresh stream. Writing reports nothing to the
// log: its sink keeps no lines, only the first error, which says why a write
// failed.
void ProgressController::writeMovie(FileWork& work) {
    enterStep(18);
    CSWFStream output;
    CLowCoreMessages writing;
    bool written = false;
    {
        const SinkWhileInScope reports(work.document, writing);
        written = work.document.WriteSWF(&output);
    }
    if (!written)
        Fail(OptimizationErrorCode::NotOptimized,
             StepFailureReason("WriteStep", ReportCause(writing.m_FirstErrorCode, writing.m_FirstErrorSource)));
    output.SetPosition(0);
    if (terminateFlag()) Fail(OptimizationErrorCode::Cancelled);
    const uint8_t* bytes = output.GetData();
    _optData = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + output.GetSize());
    const CHeaderItem& header = *work.document.m_pHeader;
    // A movie whose zlib stream stops before its end is never copied as read:
    // the copy would keep the unfinished stream.
    if (!header.m_ZlibCut && keepMovieAsRead(*_optData)) {
        _optData = _data;
        work.keptAsRead = true;
        work.sink.AddString("%s", LocalizedString(KeptAsReadString).c_str());
    } else {
        if (header.m_ZlibCut) work.sink.AddString("%s", LocalizedString(UnfinishedZlibString).c_str());
        if (header.m_Compressed && !header.WritesCompressed()) {
            const std::string version = std::to_string(header.m_Version);
            work.sink.AddString("%s", FormatString(LocalizedString(UncompressedVersionString), version).c_str());
        }
    }
    if (_isPreview && _passes.ReadStatistics) _optInfo = work.keptAsRead ? _info : _passes.ReadStatistics(output);
    work.document.SetTable(nullptr);
}

// An optimised movie is never larger than the movie as read (for a projector,
// the movie inside it): an output that is not smaller gives way to the input.
// Only a request for uncompressed output may make a compressed movie larger.
bool ProgressController::keepMovieAsRead(const std::vector<uint8_t>& output) const {
    const bool uncompressedAsked = _params.GetBool(UseZLibKey) && _params.GetInt(CompressTypeKey) != 0;
    return !uncompressedAsked && output.size() >= _data->size();
}

// Step 22: in a batch the output file first, then the record, the totals and
// the file's log.
void ProgressController::recordAndSave(FileWork& work) {
    enterStep(LastStep);
    const TaskRecord& current = _tasks[_currentTask];
    const TaskRecord record{current.name, current.before, static_cast<int64_t>(_optData->size())};
    if (!_isPreview) {
        const auto output = OutputPathFor(record.name, _prefix, _outputFolder);
        // Never over the input (an empty suffix or one that leads back to it),
        // nor over another input of the run or an output written before.
        const char* refused = [&]() -> const char* {
            if (!output) return "OutputNameReason";
            if (IsSameFile(*output, record.name)) return "OutputIsInputReason";
            if (!claimOutput(*output)) return "OutputTakenReason";
            if (!WriteFileAtomically(*output, *_optData)) return "OutputNotWrittenReason";
            return nullptr;
        }();
        if (refused != nullptr) Fail(OptimizationErrorCode::NotWritten, LocalizedString(refused));
    }
    _tasks[_currentTask] = record;
    _optimizedTasks.push_back(record);
    if (work.keptAsRead) _keptTasks.push_back(record);
    _originalSize += record.before;
    _optimizedSize += record.after;
    if (!_isPreview) releaseData();

    if (work.log->empty()) return;
    _logStrings.push_back(FormatString(LocalizedString(LogString), work.path));
    _logStrings.insert(_logStrings.end(), work.log->begin(), work.log->end());
    _logStrings.emplace_back();
}

// The file's own lines are dropped; the error line, its reason when there
// is one, and an empty line close its block. A cancelled file keeps its
// record and is listed nowhere.
void ProgressController::endFailedFile(FileWork& work, const std::string& logLine, const std::string& reason) {
    work.document.SetTable(nullptr);
    releaseData();
    if (!terminateFlag()) {
        TaskRecord& record = _tasks[_currentTask];
        record.after = 0;
        _omittedTasks.push_back(record);
        _failureReasons[_currentTask] = reason.empty() ? logLine : logLine + "\n" + reason;
    }
    _logStrings.push_back(logLine);
    if (!reason.empty()) _logStrings.push_back("\t" + reason);
    _logStrings.emplace_back();
}

std::string ProgressController::outputPathText(const std::string& input) const {
    const auto output = OutputPathFor(input, _prefix, _outputFolder);
    return output ? output->string() : input;
}

bool ProgressController::claimOutput(const std::filesystem::path& output) {
    return _claimedPaths.insert(CanonicalPath(output.string())).second;
}
