#include "ProgressSheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include "ElapsedTime.h"
#include "ProgressSheetRules.h"
#include "SavePanel.h"
#include "UiText.h"
#include "YesNoQuestion.h"

namespace {

// The bars work in thousandths of the larger total, which keeps 64-bit
// totals in a bar's int range.
constexpr int BarScale = 1000;

QString Bytes(int64_t count) { return Text("BytesString", {QLocale().toString(static_cast<qlonglong>(count))}); }

}  // namespace

ProgressSheet::ProgressSheet(QWidget* parent, SheetPreferences preferences)
    : QDialog(parent),
      m_Preferences(preferences),
      m_Queue([this](std::function<void()> work) {
          QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
      }),
      m_Timer(new QTimer(this)) {
    setWindowTitle(Text("ProgressTitle"));
    setWindowModality(Qt::WindowModal);
    m_Queue.setListener(this);

    auto* top = new QWidget(this);
    auto* grid = new QGridLayout(top);
    auto addRow = [&](int row, const char* key, QWidget* value, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(Text(key), top), row, 0);
        grid->addWidget(value, row, 1);
        if (extra != nullptr) grid->addWidget(extra, row, 2);
    };
    m_ToOptimize = new QLabel(top);
    m_Optimized = new QLabel(top);
    m_Omitted = new QLabel(top);
    m_Time = new QLabel(QString::fromStdString(ElapsedTimeText(0)), top);
    m_Task = new QLabel(top);
    m_Task->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Task->setMinimumWidth(420);
    m_Progress = new QProgressBar(top);
    m_CurrentTaskProgress = new QProgressBar(top);
    m_CurrentTaskProgress->setRange(0, ProgressController::LastStep);
    m_CurrentTaskProgress->setTextVisible(false);
    m_OriginalSize1 = new QLabel(top);
    m_OptimizedSize1 = new QLabel(top);
    m_OriginalSize2 = new QProgressBar(top);
    m_OptimizedSize2 = new QProgressBar(top);
    for (QProgressBar* bar : {m_OriginalSize2, m_OptimizedSize2}) {
        bar->setRange(0, BarScale);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    m_CompressRatio = new QLabel(top);
    addRow(0, "ToOptimizeLabel", m_ToOptimize);
    addRow(1, "OptimizedLabel", m_Optimized);
    addRow(2, "OmittedLabel", m_Omitted);
    addRow(3, "TimeLabel", m_Time);
    addRow(4, "FilesLabel", m_Progress);
    addRow(5, "FileLabel", m_Task);
    addRow(6, "StepLabel", m_CurrentTaskProgress);
    addRow(7, "SizeBeforeLabel", m_OriginalSize1, m_OriginalSize2);
    addRow(8, "SizeAfterLabel", m_OptimizedSize1, m_OptimizedSize2);
    addRow(9, "SavedLabel", m_CompressRatio);
    grid->setColumnStretch(1, 1);

    m_BtnDetails = new QPushButton(Text("DetailsButton"), top);
    m_BtnSave = new QPushButton(Text("SaveLogButton"), top);
    m_BtnStop = new QPushButton(Text("StopTitle"), top);
    m_BtnDetails->setCheckable(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_BtnDetails);
    buttons->addWidget(m_BtnSave);
    buttons->addStretch();
    buttons->addWidget(m_BtnStop);
    grid->addLayout(buttons, 10, 0, 1, 3);
    connect(m_BtnDetails, &QPushButton::clicked, this, &ProgressSheet::detailsAction);
    connect(m_BtnSave, &QPushButton::clicked, this, &ProgressSheet::saveLogAction);
    connect(m_BtnStop, &QPushButton::clicked, this, &ProgressSheet::stopAction);

    m_BottomContent = new QWidget(this);
    auto* bottom = new QVBoxLayout(m_BottomContent);
    bottom->setContentsMargins(0, 0, 0, 0);
    m_TableLog = new QListWidget(m_BottomContent);
    m_TableLog->setMinimumHeight(200);
    m_TableLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    bottom->addWidget(m_TableLog);
    m_BottomContent->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(m_BottomContent, 1);

    m_Timer->setInterval(100);
    connect(m_Timer, &QTimer::timeout, this, &ProgressSheet::timerAction);
}

ProgressSheet::~ProgressSheet() { m_Queue.setListener(nullptr); }

bool ProgressSheet::start() {
    const size_t count = m_Queue.sheet().tasks().size();
    m_Progress->setRange(0, static_cast<int>(count));
    m_Progress->setValue(0);
    m_Progress->setFormat(QStringLiteral("%v / %m"));
    m_BtnDetails->setEnabled(false);
    m_BtnSave->setEnabled(false);
    m_BtnStop->setText(Text("StopTitle"));
    m_CompressRatio->setText(QLocale().toString(0.0, 'f', 2) + " %");
    m_OriginalSize1->setText(Bytes(0));
    m_OptimizedSize1->setText(Bytes(0));
    m_TableLog->clear();
    // Counted before the worker starts: the lists are the worker's until its
    // file ends.
    showCounts(0, 0);
    if (!m_Queue.start()) return false;
    m_Timer->start();
    return true;
}

bool ProgressSheet::logShown() const { return !m_BottomContent->isHidden(); }

QString ProgressSheet::stopButtonText() const { return m_BtnStop->text(); }

void ProgressSheet::fileStarted(size_t, const std::string& path) {
    m_Task->setText(QString::fromStdString(path));
    m_CurrentTaskProgress->setValue(0);
}

void ProgressSheet::fileFinished(size_t index, const TaskRecord& record) {
    if (m_FileFinished) m_FileFinished(index, record);
    showCounts(m_Queue.sheet().optimizedTasks().size(), m_Queue.sheet().omittedTasks().size());
    showTotals();
    m_Progress->setValue(static_cast<int>(m_Queue.finishedCount()));
}

void ProgressSheet::showCounts(size_t optimized, size_t omitted) {
    const size_t total = m_Queue.sheet().tasks().size();
    auto count = [&](size_t n) { return Text("CountString", {QString::number(n), QString::number(total)}); };
    m_ToOptimize->setText(count(total));
    m_Optimized->setText(count(optimized));
    m_Omitted->setText(count(omitted));
}

// The totals, their bars and the percentage change only when both totals
// are above 0.
void ProgressSheet::showTotals() {
    const ProgressController& sheet = m_Queue.sheet();
    const std::optional<double> ratio = sheet.compressRatio();
    if (!ratio) return;
    const int64_t before = sheet.originalSize();
    const int64_t after = sheet.optimizedSize();
    const double most = static_cast<double>(std::max(before, after));
    m_OriginalSize1->setText(Bytes(before));
    m_OptimizedSize1->setText(Bytes(after));
    m_OriginalSize2->setValue(static_cast<int>(BarScale * static_cast<double>(before) / most));
    m_OptimizedSize2->setValue(static_cast<int>(BarScale * static_cast<double>(after) / most));
    m_CompressRatio->setText(QLocale().toString(*ratio, 'f', 2) + " %");
}

void ProgressSheet::timerAction() {
    m_Time->setText(QString::fromStdString(ElapsedTimeText(m_Queue.elapsedSeconds())));
    if (m_Queue.inProgress()) m_CurrentTaskProgress->setValue(m_Queue.sheet().currentProgress());
}

// The end of the run, stopped or not: Done, the final clock and the log.
// A stopped run keeps the sheet open while its log has lines to read.
void ProgressSheet::runEnded() {
    m_Timer->stop();
    timerAction();
    m_CurrentTaskProgress->setValue(m_Queue.sheet().currentProgress());
    m_BtnStop->setText(Text("DoneTitle"));
    const std::vector<std::string> lines = RunLogLines(m_Queue.sheet());
    for (const std::string& line : lines) m_TableLog->addItem(QString::fromStdString(line));
    m_BtnDetails->setEnabled(!lines.empty());
    m_BtnSave->setEnabled(!lines.empty());
    if (!m_Queue.sheet().isPreview()) m_Task->clear();
    if (m_Queue.stopped()) {
        if (lines.empty()) accept();
        return;
    }
    switch (EndOfBatch(m_Preferences.hideWindow, m_Preferences.onlyIfNoErrors, m_Preferences.showLog, lines.empty())) {
        case SheetEnd::Close: accept(); break;
        case SheetEnd::ShowLog: detailsAction(); break;
        case SheetEnd::Stay: break;
    }
}

void ProgressSheet::stopAction() {
    if (!m_Queue.inProgress()) {
        accept();
        return;
    }
    if (m_Queue.stopped()) return;
    const bool stop = AskYesNo(this, Text("ProgressTitle"), Text("StopSheetTitle"));
    // The last file may have ended while the question was open.
    if (stop) m_Queue.stop();
}

void ProgressSheet::detailsAction() {
    const bool show = m_BottomContent->isHidden();
    m_BottomContent->setVisible(show);
    m_BtnDetails->setChecked(show);
    // The window is as high as the panes it shows.
    adjustSize();
}

void ProgressSheet::saveLogAction() {
    const QString path = AskSavePath(this, Text("SaveLogTitle"), Text("ErrorLog") + ".txt", Text("TextFilesFilter"),
                                     QStringLiteral("txt"));
    if (path.isEmpty()) return;
    QString error;
    if (!exportLog(path, &error))
        QMessageBox::warning(this, Text("ErrorTitle"), Text("CantWriteLogMessage", {path}) + "\n" + error);
}

bool ProgressSheet::exportLog(const QString& path, QString* error) const {
    const std::string text = LogFileText(RunLogLines(m_Queue.sheet()));
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) && file.commit();
    if (!written && error != nullptr) *error = file.errorString();
    return written;
}

// Escape and the window's close button act as Stop during a run.
void ProgressSheet::reject() { stopAction(); }
