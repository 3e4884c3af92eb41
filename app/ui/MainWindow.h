// The main window and its controller: the task list and every way files
// enter it, the two runs (Optimize All over the list, Preview of one task)
// on the progress sheet, the previewed result with Save and Save As, and
// the rules for closing and quitting. The preview players, the parameters
// window, presets, preferences, the info sheet and the full menus and
// toolbar have places here that they fill.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

#include "FilterQuestionDialog.h"
#include "MainWindowRules.h"
#include "ParameterSet.h"
#include "PreviewResult.h"
#include "ProgressSheet.h"
#include "TaskList.h"

class QAction;
class QLabel;
class QTableView;
class TaskTableModel;

// What the window reads from the preferences until they have their sheet.
struct WindowPreferences {
    std::string fileSuffix = "_opt";
    bool deleteTask = false;  // drop the optimised tasks after a batch
    SheetPreferences sheet;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // How files reach the intake: a drop leaves out what is no movie without
    // a word; the other routes name what they left out, in one message.
    enum class Route { Open, Drop, Paste, Launch };
    void takeFiles(const QStringList& names, Route route);

    const TaskList& tasks() const { return m_Tasks; }
    const PreviewResult& previewResult() const { return m_Result; }
    bool inProgress() const { return m_InProgress; }
    ProgressSheet* progressSheet() const { return m_Sheet; }
    void setParameters(const ParameterSet& params) { m_Params = params; }
    // Where a run takes its parameter set when it starts (the parameters
    // window's controls at that moment); the set given above when none.
    void setParametersSource(std::function<ParameterSet()> source) { m_ParametersSource = std::move(source); }
    // The task list as an earlier session left it.
    void restoreTasks(std::vector<TaskRecord> records);
    FilterQuestionDialog& filterQuestion() { return m_Filters; }
    // Adds the presets' and the parameters window's part to state().
    void setSettingsState(std::function<void(MainWindowState&)> fill) { m_SettingsState = std::move(fill); }
    WindowPreferences& preferences() { return m_Preferences; }
    void selectRow(int row);
    MainWindowState state() const;

public slots:
    void openFileAction();
    void optimizeAllAction();
    void previewAction();
    bool saveAction();
    void saveAsAction();
    void deleteTaskAction();
    void deleteAllTasksAction();
    void revealAction();
    void pasteAction();
    void updateCommands();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* command(int tag, const char* textKey, std::function<void()> slot);
    void createCommands();
    bool startRun(bool preview);
    void runEnded(bool preview);
    bool mayLoseResult();
    UnsavedChoice askAboutUnsaved();
    bool writeResult(const std::filesystem::path& target);
    void showResult();
    std::optional<size_t> selectedRow() const;
    // Changes the list and keeps the selected task selected.
    void changeTasks(const std::function<void(TaskList&)>& change);

    TaskList m_Tasks;
    TaskTableModel* m_Model;
    QTableView* m_Table;
    QLabel* m_PreviewArea;
    std::map<int, QAction*> m_Commands;
    ParameterSet m_Params;
    std::function<ParameterSet()> m_ParametersSource;
    std::function<void(MainWindowState&)> m_SettingsState;
    WindowPreferences m_Preferences;
    FilterQuestionDialog m_Filters{this};
    PreviewResult m_Result;
    QPointer<ProgressSheet> m_Sheet;
    bool m_InProgress = false;
};
