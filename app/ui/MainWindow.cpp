/*
 * Runs the main window: a task table under a preview pane, with the menu bar and toolbar on top.
 * The window answers its own commands in createMenus and the player commands in
 * connectPlayerCommands. Any change goes through updateCommands, which rebuilds MainWindowState
 * from the window's fields and the registered state sources and revalidates the menu, the toolbar
 * and the pane's Play button. Files from the open dialog, paste, drop and recent documents all
 * pass through takeFiles into the task list. startRun and runEnded drive a preview or batch run in
 * a progress sheet, and mayLoseResult settles an unsaved preview result before a new run or a
 * close.
 */
#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>

#include "AboutController.h"
#include "ImageButton.h"
#include "InfoController.h"
#include "MainMenu.h"
#include "MainToolbar.h"
#include "MimeFiles.h"
#include "PreviewPane.h"
#include "RecentDocumentsMenu.h"
#include "Reveal.h"
#include "SavePanel.h"
#include "SplitView.h"
#include "TRApplication.h"
#include "TaskTableModel.h"
#include "UiText.h"

namespace {

// At most this many refused names are listed in one message.
constexpr qsizetype ListedNames = 10;

// The first widths of the task table's columns; the file's name takes the rest.
constexpr std::pair<TaskTableModel::Column, int> ColumnWidths[] = {
    {TaskTableModel::Number, 44}, {TaskTableModel::Before, 120}, {TaskTableModel::After, 120}};

// Keeps the text after the last slash, so "/a/b.swf" gives "b.swf"; a path with no slash comes
// back whole.
QString FileName(const QString& path) { return path.section('/', -1); }

}  // namespace

// The model wraps m_Tasks, and the task code below changes the list through m_Model->change,
// either directly or via changeTasks.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_Model(new TaskTableModel(m_Tasks, this)) {
    // Qt shows the "[*]" placeholder as a modified mark only while setWindowModified(true) is in
    // effect.
    setWindowTitle(QStringLiteral("Trevasse[*]"));
    setAcceptDrops(true);

    m_Table = new QTableView(this);
    m_Table->setModel(m_Model);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With single selection, selectedRow's first selected row is the only one.
    m_Table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Table->verticalHeader()->hide();
    // The user may reorder and resize the columns; the layout is kept.
    QHeaderView* header = m_Table->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The name column stretches to fill the width, so ColumnWidths sets only the other three.
    header->setSectionResizeMode(TaskTableModel::Name, QHeaderView::Stretch);
    for (const auto& [column, width] : ColumnWidths) header->resizeSection(column, width);
    m_Table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_Table->setAlternatingRowColors(true);
    // A double-click starts a preview, which needs a selected row.
    connect(m_Table, &QTableView::doubleClicked, this, &MainWindow::previewAction);

    m_Preview = new PreviewPane(this);
    // Play with nothing loaded falls back to playing the selected file.
    connect(m_Preview, &PreviewPane::playWithNothingLoaded, this, &MainWindow::playSelectedTask);
    // This fires before createMenus has run, so updateCommands has to cope with a missing menu.
    connect(m_Preview, &PreviewPane::stateChanged, this, &MainWindow::updateCommands);

    m_Split = new SplitView(this);
    m_Split->setPanes(m_Preview, makeTaskArea());
    // The preview starts at 330 and the task area at 250.
    m_Split->setPaneHeights({330, 250});
    setCentralWidget(m_Split);

    createMenus();
    connectPlayerCommands();
    connect(m_Table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::updateCommands);
    connect(m_Model, &QAbstractItemModel::modelReset, this, &MainWindow::updateCommands);
    // Shows or releases the preview for the current, still empty, result.
    showResult();
    updateCommands();
    resize(860, 600);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::makeTaskArea() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_Table, 1);
    row->addWidget(m_Preview->zoomBox());
    return area;
}

// The window answers its own commands; the other features answer theirs.
void MainWindow::createMenus() {
    // The rules call state() each time a menu validates, so every validation reads the window's
    // current fields.
    m_Menu = new MainMenu(
        menuBar(), [this] { return state(); }, this);
    using namespace MenuTag;
    const std::pair<int, std::function<void()>> commands[] = {
        {Open, [this] { openFileAction(); }},
        {Save, [this] { saveAction(); }},
        {SaveAs, [this] { saveAsAction(); }},
        {Preview, [this] { previewAction(); }},
        {OptimizeAll, [this] { optimizeAllAction(); }},
        {DeleteTask, [this] { deleteTaskAction(); }},
        {DeleteAllTasks, [this] { deleteAllTasksAction(); }},
        {RevealTask, [this] { revealAction(); }},
        {Quit, [this] { close(); }},
        {Paste, [this] { pasteAction(); }},
        {Info, [this] { showSWFInfoAction(); }},
        {About, [this] { showAboutAction(); }},
        {Help, [] { qobject_cast<TRApplication*>(qApp)->showHelp(); }},
        {ClearRecent, [this] { m_Recent->clearAction(); }},
        {CustomizeToolbar, [this] { m_Toolbar->customize(); }},
    };
    // ClearRecent and CustomizeToolbar are answered before m_Recent and m_Toolbar exist. Their
    // slots only dereference them when triggered, and state() checks m_Recent for null because
    // answer validates at once.
    for (const auto& [tag, slot] : commands) m_Menu->answer(tag, this, slot);

    // Needs the menu first, because it fills the Open Recent submenu and drives its Clear Menu
    // item.
    m_Recent = new RecentDocumentsMenu(m_Menu->submenu(OpenRecentSubmenu), m_Menu->command(ClearRecent), this);
    connect(m_Recent, &RecentDocumentsMenu::openRequested, this,
            [this](const QString& path) { takeFiles({path}, Route::Open); });
    connect(m_Recent, &RecentDocumentsMenu::changed, this, &MainWindow::updateCommands);

    // Created after the answers above, so its first validate already sees the window's commands as
    // answered.
    m_Toolbar = new MainToolbar(*m_Menu, this);
    addToolBar(m_Toolbar);

    QMenu* context = m_Menu->submenu(TaskSubmenu);
    connect(m_Table, &QWidget::customContextMenuRequested, this, [this, context](const QPoint& at) {
        const QModelIndex row = m_Table->indexAt(at);
        // Right-clicking a row selects it first so the task commands act on that row;
        // right-clicking empty space keeps the current selection and still opens the menu.
        if (row.isValid()) selectRow(row.row());
        context->popup(m_Table->viewport()->mapToGlobal(at));
    });
}

// The player menu (also the players' context menu) and the view menu's
// overview and layout items drive the preview; the rules read its state.
void MainWindow::connectPlayerCommands() {
    using namespace MenuTag;
    PreviewPane* pane = m_Preview;
    // Builds one slot per quality tag, each mapping its tag to a pane quality when run.
    const auto quality = [pane](int tag) { return [pane, tag] { pane->setQuality(QualityOfMenuTag(tag)); }; };
    const std::pair<int, std::function<void()>> commands[] = {
        {Play, [pane] { pane->playAction(); }},
        {Stop, [pane] { pane->stopAction(); }},
        {Rewind, [pane] { pane->rewindAction(); }},
        {StepBack, [pane] { pane->backAction(); }},
        {StepForward, [pane] { pane->forwardAction(); }},
        {QualityLow, quality(QualityLow)},
        {QualityMedium, quality(QualityMedium)},
        {QualityHigh, quality(QualityHigh)},
        {ShowOverview, [pane] { pane->showZoomPreviewAction(); }},
        {BothPlayers, [pane] { pane->showBothPlayers(); }},
        {OnePlayer, [pane] { pane->showOnePlayer(); }},
    };
    // The pane is the context, so these connections end when the pane is destroyed.
    for (const auto& [tag, slot] : commands) m_Menu->answer(tag, pane, slot);
    pane->setPlayerMenu(m_Menu->submenu(PlayerMenu));
    // Play says what it will do: pause a movie that plays.
    QAction* play = m_Menu->command(Play);
    connect(pane, &PreviewPane::stateChanged, play, [pane, play] {
        // Reads "Pause" only while a movie is loaded and not paused; otherwise it reads "Play".
        play->setText(Text(pane->isLoaded() && !pane->isPaused() ? "PauseCommand" : "PlayCommand"));
    });
    // Runs on every state() call, filling the preview's fields after the window's own.
    addStateSource([pane](MainWindowState& state) {
        state.movieLoaded = pane->isLoaded();
        // The optimised movie counts as loaded only when the pane holds both movies.
        state.optimisedMovieLoaded = pane->isLoaded() && pane->bothMovies();
        state.inputPlayerQuality = pane->quality();
        state.overviewShown = pane->zoomVisible();
        state.layout = pane->viewID();
    });
}

QAction* MainWindow::commandForTag(int tag) const { return m_Menu->command(tag); }

QMenu* MainWindow::submenuForTag(int tag) const { return m_Menu->submenu(tag); }

QAction* MainWindow::answerCommand(int tag, const QObject* context, std::function<void()> slot) {
    // For other features: after answering, everything is revalidated so the toolbar also picks up
    // the newly answered command.
    QAction* command = m_Menu->answer(tag, context, std::move(slot));
    updateCommands();
    return command;
}

// Sources run in the order they were added, so a later one can overwrite a field set by an earlier
// one.
void MainWindow::addStateSource(std::function<void(MainWindowState&)> source) {
    m_StateSources.push_back(std::move(source));
    updateCommands();
}

// Rebuilt from scratch on each call; nothing is cached between validations.
MainWindowState MainWindow::state() const {
    MainWindowState state;
    state.running = m_InProgress;
    state.previewResult = m_Result.present();
    state.taskSelected = selectedRow().has_value();
    state.taskListEmpty = m_Tasks.empty();
    state.recentDocuments = m_Recent != nullptr && !m_Recent->documents().empty();
    for (const auto& source : m_StateSources) source(state);
    return state;
}

// The shortcuts act while no menu is open, so every change of the state
// reaches the items at once, not only when a menu opens.
void MainWindow::updateCommands() {
    // Signals connected in the constructor can fire before createMenus has made the menu and
    // toolbar.
    if (m_Menu == nullptr) return;
    m_Menu->validate();
    const MainWindowState now = state();
    m_Toolbar->validate(now);
    // The pane's Play button follows the menu's Play: something to play.
    m_Preview->button("play")->setEnabled(ValidateMenuItem(MenuTag::Play, now).enabled);
}

std::optional<size_t> MainWindow::selectedRow() const {
    const QModelIndexList rows = m_Table->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return static_cast<size_t>(rows.first().row());
}

void MainWindow::selectRow(int row) { m_Table->selectRow(row); }

// Keeps the selection across a change by file name. If "b.swf" is selected at row 2 and a file is
// inserted above it, it is selected again at its new row; if it is gone, nothing is selected
// again.
void MainWindow::changeTasks(const std::function<void(TaskList&)>& change) {
    const auto row = selectedRow();
    const std::string selected = row ? m_Tasks.records()[*row].name : std::string();
    m_Model->change(change);
    if (const auto again = row ? m_Tasks.find(selected) : std::nullopt) selectRow(static_cast<int>(*again));
    updateCommands();
}

void MainWindow::takeFiles(const QStringList& names, Route route) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) paths.push_back(name.toStdString());
    Intake intake;
    // intake is filled by reference while the change runs.
    changeTasks([&](TaskList& tasks) { intake = tasks.add(paths); });
    for (const TaskRecord& record : intake.added) m_Recent->note(record.name);
    // A drop stays silent about refused files; open, paste and recent documents warn.
    if (route == Route::Drop || intake.refused.empty()) return;
    QStringList refused;
    for (const std::string& name : intake.refused) refused << QString::fromStdString(name);
    QMessageBox box(QMessageBox::Warning, {}, {}, QMessageBox::Ok, this);
    if (refused.size() == 1) {
        box.setText(Text("NotSupportedFileTitle", {FileName(refused.first())}));
        box.setInformativeText(Text("NotSupportedFileMessage"));
    } else {
        // With 12 refused files the title gives the count 12, the text lists the first 10 names,
        // and a final "…" stands for the rest.
        box.setText(Text("NotSupportedFilesTitle", {QString::number(refused.size())}));
        QStringList shown = refused.mid(0, ListedNames);
        if (refused.size() > ListedNames) shown << QStringLiteral("…");
        box.setInformativeText(Text("NotSupportedFileMessage") + "\n\n" + shown.join('\n'));
    }
    box.exec();
}

void MainWindow::openFileAction() {
    const QStringList files = QFileDialog::getOpenFileNames(this, Text("OpenTitle"), {},
                                                            Text("MovieFilesFilter") + ";;" + Text("AllFilesFilter"));
    // A cancelled dialog returns an empty list, so nothing is taken.
    if (!files.isEmpty()) takeFiles(files, Route::Open);
}

void MainWindow::pasteAction() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr) return;
    const OfferedFiles offered = FilesOffered(*data);
    // Unlike a drop, a paste also hands over the non-local entries.
    takeFiles(offered.paths + offered.nonLocal, Route::Paste);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted only outside a run and only when it offers at least one local path.
    if (!m_InProgress && !FilesOffered(*event->mimeData()).paths.isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const OfferedFiles offered = FilesOffered(*event->mimeData());
    if (offered.paths.isEmpty()) return;
    takeFiles(offered.paths, Route::Drop);
    event->acceptProposedAction();
}

void MainWindow::restoreTasks(std::vector<TaskRecord> records, const TaskFailures& failures) {
    // Going through changeTasks keeps the selected file selected after the restore.
    changeTasks([&](TaskList& tasks) { tasks.restore(std::move(records), failures); });
}

// A file that leaves the list may come back changed: what was kept of the
// file played alone goes.
void MainWindow::deleteTaskAction() {
    const auto row = selectedRow();
    if (!row || m_InProgress) return;
    // Done before the removal, so a file added back later is read afresh.
    m_SelectedMovie.forget();
    // Calls the model directly, so no selection is carried over by name.
    m_Model->change([&](TaskList& tasks) { tasks.remove(*row); });
}

void MainWindow::deleteAllTasksAction() {
    if (m_InProgress) return;
    m_SelectedMovie.forget();
    m_Model->change([](TaskList& tasks) { tasks.clear(); });
}

void MainWindow::revealAction() {
    if (const auto row = selectedRow()) RevealFile(QString::fromStdString(m_Tasks.records()[*row].name));
}

void MainWindow::optimizeAllAction() { startRun(false); }

void MainWindow::previewAction() { startRun(true); }

// Both runs: a result not saved yet is settled first; the run works on a
// copy of the tasks and each finished record comes back to its row.
bool MainWindow::startRun(bool preview) {
    // A preview also needs a selected row; both kinds of run need a non-empty list and no run in
    // progress.
    if (m_InProgress || m_Tasks.empty()) return false;
    const auto row = selectedRow();
    if (preview && !row) return false;
    // False when the user cancels the unsaved-result question or the save fails; the run then does
    // not start.
    if (!mayLoseResult()) return false;
    // Clears the old result and its modified mark and releases it from the preview before the new
    // run.
    m_Result = {};
    setWindowModified(false);
    showResult();

    auto* sheet = new ProgressSheet(this, m_Preferences.sheet);
    ProgressController& run = sheet->queue().sheet();
    if (preview) {
        // Keeps the previewed record and its failure apart from the list, so runEnded can build
        // the result even if the rows change.
        m_PreviewedTask = {m_Tasks.records()[*row], m_Tasks.failure(*row)};
        run.setTasks({m_PreviewedTask.record});
    } else {
        run.setTasks(m_Tasks.records());
    }
    run.setIsPreview(preview);
    run.setPrefix(m_Preferences.fileSuffix);
    // A registered parameters source wins over the stored m_Params.
    run.setParameters(m_ParametersSource ? m_ParametersSource() : m_Params);
    run.setPasses(BuiltPasses());
    sheet->queue().setFilterQuestion(&m_Filters, &m_Filters);
    sheet->setFileFinishedHandler([this, preview, sheet](size_t index, const TaskRecord& record) {
        // A batch's rows stay where they were during the run; a preview's
        // row is found by its file.
        const std::optional<size_t> target = preview ? m_Tasks.find(record.name) : std::optional<size_t>(index);
        if (target && (!preview || record.after > 0) &&
            m_Tasks.replace(*target, record, sheet->queue().sheet().failureReason(index)))
            m_Model->rowChanged(static_cast<int>(*target));
    });
    connect(sheet, &QDialog::finished, this, [this, preview] { runEnded(preview); });

    // State is set before the sheet opens, so the commands are revalidated for the running state.
    m_InProgress = true;
    m_Tasks.setRunning(true);
    m_Sheet = sheet;
    updateCommands();
    emit runStarted();
    sheet->open();
    if (!sheet->start()) {
        // Accepting emits finished, so runEnded still clears the running state when the start
        // fails.
        sheet->accept();
        return false;
    }
    return true;
}

void MainWindow::runEnded(bool preview) {
    ProgressSheet* sheet = m_Sheet;
    // Cleared first, so a second finished signal finds no sheet and does nothing.
    m_Sheet = nullptr;
    if (sheet == nullptr) return;
    const ProgressController& run = sheet->queue().sheet();
    bool infoShown = false;
    if (preview) {
        m_Result = TakePreviewResult(run, m_PreviewedTask);
        setWindowModified(m_Result.edited);
        showResult();
        // The info sheet opens only when the preference is on and both infos are present.
        infoShown = m_Preferences.showInfo && showPreviewInfo();
    } else if (!run.terminateFlag() && m_Preferences.deleteTask) {
        changeTasks([&](TaskList& tasks) { tasks.removeOptimized(run.optimizedTasks()); });
    }
    m_InProgress = false;
    // Through changeTasks, so the rows redraw without the running state and the selection is kept.
    changeTasks([](TaskList& tasks) { tasks.setRunning(false); });
    sheet->deleteLater();
    updateCommands();
    // With an info sheet open, runFinished waits until that sheet closes.
    if (infoShown)
        connect(m_InfoSheet, &QDialog::finished, this, &MainWindow::runFinished);
    else
        emit runFinished();
}

void MainWindow::showResult() {
    // When the optimised data equals what was last shown, nothing is reloaded.
    if (m_Result.optData == m_ShownResult) return;
    m_ShownResult = m_Result.optData;
    if (m_Result.present())
        m_Preview->loadMovie(m_Result.data, m_Result.optData, m_Result.info.get(), m_Result.optInfo.get());
    else
        m_Preview->releaseData();
}

// The previewed result when it is the selected task's; else the selected
// file alone, read in the background.
void MainWindow::playSelectedTask() {
    const auto row = selectedRow();
    if (!row) return;
    const std::string& path = m_Tasks.records()[*row].name;
    // The stored result is replayed only when all its parts are present and it belongs to the
    // selected file.
    if (m_Result.present() && m_Result.data && m_Result.info && m_Result.optInfo && path == m_Result.name) {
        m_Preview->loadMovie(m_Result.data, m_Result.optData, m_Result.info.get(), m_Result.optInfo.get());
        return;
    }
    m_SelectedMovie.read(path, true, [this](const SelectedMovieReader::Movie& movie) {
        // The read finishes later: a run started in the meantime, or a failed read, leaves the
        // pane as it is.
        if (m_InProgress || !movie.bytes || !movie.info) return;
        m_Preview->loadMovie(movie.bytes, nullptr, movie.info.get(), nullptr);
    });
}

// The previewed movie before and after, when it is the selected task or none
// is selected; else the selected file alone, read in the background. A file
// that cannot be read shows nothing.
void MainWindow::showSWFInfoAction() {
    // Only one info sheet at a time, and never during a run.
    if (m_InProgress || m_InfoSheet != nullptr) return;
    const auto row = selectedRow();
    const std::string path = row ? m_Tasks.records()[*row].name : std::string();
    // With no selection, or with the previewed file selected, the preview's before and after infos
    // are shown; with no selection and no preview info, nothing is shown.
    if ((!row || path == m_Result.name) && showPreviewInfo()) return;
    if (!row) return;
    m_SelectedMovie.read(path, false, [this](const SelectedMovieReader::Movie& movie) {
        // Checked again because a run or another sheet may have started while the file was read.
        if (m_InProgress || m_InfoSheet != nullptr || !movie.info) return;
        auto* sheet = new InfoController(this);
        sheet->setFileName(QString::fromStdString(movie.path));
        sheet->setInfo1(movie.info);
        openInfoSheet(sheet);
    });
}

bool MainWindow::showPreviewInfo() {
    // Both infos are needed; otherwise the caller falls back or shows nothing.
    if (!m_Result.info || !m_Result.optInfo) return false;
    auto* sheet = new InfoController(this);
    sheet->setInfo1(m_Result.info);
    sheet->setInfo2(m_Result.optInfo);
    openInfoSheet(sheet);
    return true;
}

// The sheet's check box sets the preference when it closes.
void MainWindow::openInfoSheet(InfoController* sheet) {
    sheet->setShowInfoAfterOptimization(m_Preferences.showInfo);
    m_InfoSheet = sheet;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // The check box's value becomes the preference only once the sheet closes, whatever the
        // button.
        m_Preferences.showInfo = sheet->showInfoAfterOptimization();
        sheet->deleteLater();
    });
    sheet->open();
}

void MainWindow::showAboutAction() {
    // Runs modally and is destroyed on return.
    AboutController about(this);
    about.runModal();
}

UnsavedChoice MainWindow::askAboutUnsaved() {
    // The title without the placeholder, so no modified mark shows in the dialog.
    QMessageBox box(QMessageBox::Warning, windowTitle().remove("[*]"), Text("WindowCloseMessage"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(Text("SaveButton"));
    box.button(QMessageBox::Discard)->setText(Text("DontSaveButton"));
    box.button(QMessageBox::Cancel)->setText(Text("CancelButton"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save: return UnsavedChoice::Save;
        case QMessageBox::Discard: return UnsavedChoice::DontSave;
        // Escape or closing the box counts as Cancel.
        default: return UnsavedChoice::Cancel;
    }
}

bool MainWindow::mayLoseResult() {
    const bool goOn = ResolveUnsaved(
        m_Result, m_Tasks, [this] { return askAboutUnsaved(); }, [this] { return saveAction(); });
    // An empty change redraws the rows, keeps the selection and revalidates after whatever the
    // resolution did.
    changeTasks([](TaskList&) {});
    setWindowModified(m_Result.edited);
    showResult();
    return goOn;
}

bool MainWindow::writeResult(const std::filesystem::path& target) {
    const QString path = QString::fromStdString(target.string());
    switch (SavePreview(m_Result, target)) {
        case SaveOutcome::Saved: setWindowModified(false); return true;
        // Writing over the input file is refused with its own message.
        case SaveOutcome::IsTheInput:
            QMessageBox::warning(this, Text("ErrorTitle"), Text("SaveOverInputMessage", {path}));
            return false;
        case SaveOutcome::NotWritten:
            QMessageBox::warning(this, Text("ErrorTitle"), Text("CantSaveMessage", {path}));
            return false;
        // Nothing to save ends silently with false.
        case SaveOutcome::NothingToSave: break;
    }
    return false;
}

bool MainWindow::saveAction() {
    const auto target = SavePathFor(m_Result, m_Preferences.fileSuffix);
    // With no path for the result, nothing is saved and false is returned.
    if (!target) return false;
    return writeResult(*target);
}

void MainWindow::saveAsAction() {
    const auto proposed = SavePathFor(m_Result, m_Preferences.fileSuffix);
    if (!proposed) return;
    // Proposes the same path Save would use; an empty answer means the user cancelled.
    const QString path = AskSavePath(this, Text("SaveAsTitle"), QString::fromStdString(proposed->string()),
                                     Text("SwfFilesFilter"), QStringLiteral("swf"));
    if (path.isEmpty()) return;
    writeResult(path.toStdString());
}

// Never during a run; an unsaved result is settled first.
void MainWindow::closeEvent(QCloseEvent* event) {
    // The close is refused during a run, or when the unsaved-result question is cancelled or its
    // save fails.
    if (m_InProgress || !mayLoseResult()) {
        event->ignore();
        return;
    }
    event->accept();
}
