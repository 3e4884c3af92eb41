// The main window and its controller: the task list and every way files
// enter it, the two runs (Optimize All over the list, Preview of one task)
// on the progress sheet, the previewed result with Save and Save As, and
// the rules for closing and quitting. The preview players, the parameters
// window, presets, preferences and the info sheet have places here that
// they fill; the main menu and the toolbar reach them by menu tag.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <vector>

#include "FilterQuestionDialog.h"
#include "InfoController.h"
#include "MainWindowRules.h"
#include "ParameterSet.h"
#include "PreviewResult.h"
#include "ProgressSheet.h"
#include "SelectedMovieReader.h"
#include "TaskList.h"

class MainMenu;
class MainToolbar;
class SplitView;
class PreviewPane;
class RecentDocumentsMenu;
class QAction;
class QMenu;
class QTableView;
class TaskTableModel;

// What the window reads from the preferences until they have their sheet.
struct WindowPreferences {
    std::string fileSuffix = "_opt";
    bool deleteTask = false;  // drop the optimised tasks after a batch
    bool showInfo = true;     // open the info sheet after each preview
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
    InfoController* infoSheet() const { return m_InfoSheet; }
    void setParameters(const ParameterSet& params) { m_Params = params; }
    // Where a run takes its parameter set when it starts (the parameters
    // window's controls at that moment); the set given above when none.
    void setParametersSource(std::function<ParameterSet()> source) { m_ParametersSource = std::move(source); }
    // The task list as an earlier session left it, with why its last runs
    // failed some of the tasks.
    void restoreTasks(std::vector<TaskRecord> records, const TaskFailures& failures);
    FilterQuestionDialog& filterQuestion() { return m_Filters; }
    WindowPreferences& preferences() { return m_Preferences; }
    void selectRow(int row);
    MainWindowState state() const;
    PreviewPane* previewPane() const { return m_Preview; }

    // The main menu's items by tag (MenuTag): features connect their commands
    // with answerCommand, which also lets the rules enable the item; until
    // then it stays disabled. submenuForTag gives the menus that serve as
    // context menus (the players use MenuTag::PlayerMenu) and the presets
    // submenu that the presets fill.
    QAction* commandForTag(int tag) const;
    QMenu* submenuForTag(int tag) const;
    QAction* answerCommand(int tag, const QObject* context, std::function<void()> slot);
    MainToolbar* toolbar() const { return m_Toolbar; }
    QTableView* taskTable() const { return m_Table; }
    // File ▸ Open Recent: the files the intake took lately.
    RecentDocumentsMenu* recentDocuments() const { return m_Recent; }
    // The preview area above the task list; its pane heights are stored across launches.
    SplitView* splitView() const { return m_Split; }
    // Features whose state the rules read (players, presets, the parameters
    // window) add what they know; call updateCommands when it changes.
    void addStateSource(std::function<void(MainWindowState&)> source);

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
    void showSWFInfoAction();
    void showAboutAction();
    void updateCommands();
    // Play with nothing in the players: the selected task's result when it
    // was previewed, else its file alone.
    void playSelectedTask();

signals:
    // A run starts; it has finished once the sheets it opened (the progress
    // sheet, the info sheet after a preview) have closed.
    void runStarted();
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenus();
    void connectPlayerCommands();
    // The task table with the overview box at its right.
    QWidget* makeTaskArea();
    bool startRun(bool preview);
    void runEnded(bool preview);
    bool mayLoseResult();
    UnsavedChoice askAboutUnsaved();
    bool writeResult(const std::filesystem::path& target);
    void showResult();
    // The info sheet of the previewed movie; false without one.
    bool showPreviewInfo();
    void openInfoSheet(InfoController* sheet);
    std::optional<size_t> selectedRow() const;
    // Changes the list and keeps the selected task selected.
    void changeTasks(const std::function<void(TaskList&)>& change);

    TaskList m_Tasks;
    TaskTableModel* m_Model;
    QTableView* m_Table;
    SplitView* m_Split;
    PreviewPane* m_Preview;
    // The result the players show, so it is loaded once.
    MovieBytes m_ShownResult;
    // Reads the file played or shown alone, and keeps its statistics.
    SelectedMovieReader m_SelectedMovie;
    MainMenu* m_Menu = nullptr;
    MainToolbar* m_Toolbar = nullptr;
    RecentDocumentsMenu* m_Recent = nullptr;
    std::vector<std::function<void(MainWindowState&)>> m_StateSources;
    ParameterSet m_Params;
    std::function<ParameterSet()> m_ParametersSource;
    WindowPreferences m_Preferences;
    FilterQuestionDialog m_Filters{this};
    PreviewResult m_Result;
    QPointer<ProgressSheet> m_Sheet;
    // The task a preview run works on, as it stood when the run started.
    TaskBeforePreview m_PreviewedTask;
    QPointer<InfoController> m_InfoSheet;
    bool m_InProgress = false;
};
