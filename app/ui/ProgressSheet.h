// The progress sheet of a run: the counts, the clock, the file in work and
// its step, the two size totals and the percentage saved while the run
// queue works, the Stop and Done button, and the run's log, shown in a pane
// below and exported as a text file.
#pragma once

#include <QDialog>
#include <functional>

#include "RunQueue.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

struct SheetPreferences {
    bool hideWindow = false;     // close by itself after a batch...
    bool onlyIfNoErrors = true;  // ...but only when the log is empty
    bool showLog = true;         // open the log pane when the log has lines
};

class ProgressSheet : public QDialog, private RunQueueListener {
    Q_OBJECT
public:
    ProgressSheet(QWidget* parent, SheetPreferences preferences);
    ~ProgressSheet() override;

    // Set the run up here before start().
    RunQueue& queue() { return m_Queue; }
    // Each finished file's record, for the task list (on the main thread).
    void setFileFinishedHandler(std::function<void(size_t, const TaskRecord&)> handler) {
        m_FileFinished = std::move(handler);
    }
    bool start();

    // Writes the log to `path` whole or not at all; false when it could not.
    bool exportLog(const QString& path, QString* error = nullptr) const;

    bool logShown() const;
    QString stopButtonText() const;

public slots:
    void stopAction();
    void detailsAction();
    void saveLogAction();

protected:
    void reject() override;

private:
    void fileStarted(size_t index, const std::string& path) override;
    void fileFinished(size_t index, const TaskRecord& record) override;
    void runEnded() override;
    void showCounts();
    void showTotals();
    void timerAction();

    SheetPreferences m_Preferences;
    RunQueue m_Queue;
    std::function<void(size_t, const TaskRecord&)> m_FileFinished;
    QTimer* m_Timer;
    QLabel* m_ToOptimize;
    QLabel* m_Optimized;
    QLabel* m_Omitted;
    QLabel* m_Time;
    QLabel* m_Task;
    QProgressBar* m_Progress;
    QProgressBar* m_CurrentTaskProgress;
    QLabel* m_OriginalSize1;
    QLabel* m_OptimizedSize1;
    QProgressBar* m_OriginalSize2;
    QProgressBar* m_OptimizedSize2;
    QLabel* m_CompressRatio;
    QPushButton* m_BtnDetails;
    QPushButton* m_BtnSave;
    QPushButton* m_BtnStop;
    QWidget* m_BottomContent;
    QListWidget* m_TableLog;
};
