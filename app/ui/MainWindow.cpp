#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>

#include "MimeFiles.h"
#include "Reveal.h"
#include "TRApplication.h"
#include "TaskTableModel.h"
#include "UiText.h"

namespace {

// Menu tags of the commands, as the main window's rules know them.
constexpr int OpenTag = 11;
constexpr int SaveTag = 13;
constexpr int SaveAsTag = 14;
constexpr int PreviewTag = 16;
constexpr int OptimizeAllTag = 17;
constexpr int DeleteTag = 181;
constexpr int DeleteAllTag = 182;
constexpr int RevealTag = 183;
constexpr int PasteTag = 0;

// At most this many refused names are listed in one message.
constexpr qsizetype ListedNames = 10;

QString FileName(const QString& path) { return path.section('/', -1); }

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_Model(new TaskTableModel(m_Tasks, this)) {
    setWindowTitle(QStringLiteral("Trevasse[*]"));
    setAcceptDrops(true);

    m_Table = new QTableView(this);
    m_Table->setModel(m_Model);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Table->verticalHeader()->hide();
    m_Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_Table->horizontalHeader()->setSectionResizeMode(TaskTableModel::Name, QHeaderView::Stretch);
    m_Table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_Table->setAlternatingRowColors(true);
    connect(m_Table, &QTableView::doubleClicked, this, &MainWindow::previewAction);

    // The preview players take this place.
    m_PreviewArea = new QLabel(this);
    m_PreviewArea->setAlignment(Qt::AlignCenter);
    m_PreviewArea->setMinimumHeight(UpperPaneMinimum);
    m_PreviewArea->setFrameShape(QFrame::StyledPanel);
    m_Table->setMinimumHeight(LowerPaneMinimum);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_PreviewArea);
    split->addWidget(m_Table);
    split->setChildrenCollapsible(false);
    split->setSizes({220, 300});
    setCentralWidget(split);

    createCommands();
    connect(m_Table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::updateCommands);
    connect(m_Model, &QAbstractItemModel::modelReset, this, &MainWindow::updateCommands);
    showResult();
    updateCommands();
    resize(860, 600);
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::command(int tag, const char* textKey, std::function<void()> slot) {
    auto* action = new QAction(Text(textKey), this);
    action->setData(tag);
    connect(action, &QAction::triggered, this, std::move(slot));
    if (tag != PasteTag) m_Commands[tag] = action;
    return action;
}

// A first set of commands; the menus and the toolbar proper come with their
// own rules, and every command here is enabled by those rules already.
void MainWindow::createCommands() {
    QAction* open = command(OpenTag, "OpenCommand", [this] { openFileAction(); });
    QAction* save = command(SaveTag, "SaveCommand", [this] { saveAction(); });
    QAction* saveAs = command(SaveAsTag, "SaveAsCommand", [this] { saveAsAction(); });
    QAction* preview = command(PreviewTag, "PreviewCommand", [this] { previewAction(); });
    QAction* optimizeAll = command(OptimizeAllTag, "OptimizeAllCommand", [this] { optimizeAllAction(); });
    QAction* remove = command(DeleteTag, "DeleteCommand", [this] { deleteTaskAction(); });
    QAction* removeAll = command(DeleteAllTag, "DeleteAllCommand", [this] { deleteAllTasksAction(); });
    QAction* reveal = command(RevealTag, "RevealCommand", [this] { revealAction(); });
    QAction* paste = command(PasteTag, "PasteCommand", [this] { pasteAction(); });
    QAction* quit = command(PasteTag, "QuitCommand", [this] { close(); });
    QAction* help = command(PasteTag, "HelpCommand", [] { qobject_cast<TRApplication*>(qApp)->showHelp(); });
    open->setShortcut(QKeySequence::Open);
    save->setShortcut(QKeySequence::Save);
    saveAs->setShortcut(QKeySequence::SaveAs);
    paste->setShortcut(QKeySequence::Paste);
    remove->setShortcut(QKeySequence::Delete);
    quit->setShortcut(QKeySequence::Quit);
    help->setShortcut(QKeySequence::HelpContents);
    preview->setShortcut(Qt::CTRL | Qt::Key_R);
    optimizeAll->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_R);

    QMenu* file = menuBar()->addMenu(Text("FileMenu"));
    file->addActions({open, save, saveAs});
    file->addSeparator();
    file->addAction(quit);
    QMenu* edit = menuBar()->addMenu(Text("EditMenu"));
    edit->addAction(paste);
    QMenu* tasks = menuBar()->addMenu(Text("TasksMenu"));
    tasks->addActions({preview, optimizeAll});
    tasks->addSeparator();
    tasks->addActions({reveal, remove, removeAll});
    menuBar()->addMenu(Text("HelpMenu"))->addAction(help);

    QToolBar* toolbar = addToolBar(Text("ToolbarTitle"));
    toolbar->setObjectName(QStringLiteral("MainToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->addActions({open, save, saveAs, preview, optimizeAll});

    auto* context = new QMenu(this);
    context->addActions({preview, reveal});
    context->addSeparator();
    context->addActions({remove, removeAll});
    connect(m_Table, &QWidget::customContextMenuRequested, this, [this, context](const QPoint& at) {
        const QModelIndex row = m_Table->indexAt(at);
        if (row.isValid()) selectRow(row.row());
        context->popup(m_Table->viewport()->mapToGlobal(at));
    });
    addAction(paste);
}

MainWindowState MainWindow::state() const {
    MainWindowState state;
    state.running = m_InProgress;
    state.previewResult = m_Result.present();
    state.taskSelected = selectedRow().has_value();
    state.taskListEmpty = m_Tasks.empty();
    if (m_SettingsState) m_SettingsState(state);
    return state;
}

void MainWindow::updateCommands() {
    const MainWindowState now = state();
    for (auto& [tag, action] : m_Commands) action->setEnabled(ValidateMenuItem(tag, now).enabled);
}

std::optional<size_t> MainWindow::selectedRow() const {
    const QModelIndexList rows = m_Table->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return static_cast<size_t>(rows.first().row());
}

void MainWindow::selectRow(int row) { m_Table->selectRow(row); }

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
    changeTasks([&](TaskList& tasks) { intake = tasks.add(paths); });
    if (route == Route::Drop || intake.refused.empty()) return;
    QStringList refused;
    for (const std::string& name : intake.refused) refused << QString::fromStdString(name);
    QMessageBox box(QMessageBox::Warning, {}, {}, QMessageBox::Ok, this);
    if (refused.size() == 1) {
        box.setText(Text("NotSupportedFileTitle", {FileName(refused.first())}));
        box.setInformativeText(Text("NotSupportedFileMessage"));
    } else {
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
    if (!files.isEmpty()) takeFiles(files, Route::Open);
}

void MainWindow::pasteAction() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr) return;
    const OfferedFiles offered = FilesOffered(*data);
    takeFiles(offered.paths + offered.nonLocal, Route::Paste);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_InProgress && !FilesOffered(*event->mimeData()).paths.isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const OfferedFiles offered = FilesOffered(*event->mimeData());
    if (offered.paths.isEmpty()) return;
    takeFiles(offered.paths, Route::Drop);
    event->acceptProposedAction();
}

void MainWindow::restoreTasks(std::vector<TaskRecord> records) {
    changeTasks([&](TaskList& tasks) { tasks.restore(std::move(records)); });
}

void MainWindow::deleteTaskAction() {
    const auto row = selectedRow();
    if (!row || m_InProgress) return;
    m_Model->change([&](TaskList& tasks) { tasks.remove(*row); });
}

void MainWindow::deleteAllTasksAction() {
    if (m_InProgress) return;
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
    if (m_InProgress || m_Tasks.empty()) return false;
    const auto row = selectedRow();
    if (preview && !row) return false;
    if (!mayLoseResult()) return false;
    m_Result = {};
    setWindowModified(false);
    showResult();

    auto* sheet = new ProgressSheet(this, m_Preferences.sheet);
    ProgressController& run = sheet->queue().sheet();
    if (preview)
        run.setTasks({m_Tasks.records()[*row]});
    else
        run.setTasks(m_Tasks.records());
    run.setIsPreview(preview);
    run.setPrefix(m_Preferences.fileSuffix);
    run.setParameters(m_ParametersSource ? m_ParametersSource() : m_Params);
    run.setPasses(BuiltPasses());
    sheet->queue().setFilterQuestion(&m_Filters, &m_Filters);
    sheet->setFileFinishedHandler([this, preview](size_t index, const TaskRecord& record) {
        // A batch's rows stay where they were during the run; a preview's
        // row is found by its file.
        const std::optional<size_t> target = preview ? m_Tasks.find(record.name) : std::optional<size_t>(index);
        if (target && (!preview || record.after > 0) && m_Tasks.replace(*target, record))
            m_Model->rowChanged(static_cast<int>(*target));
    });
    connect(sheet, &QDialog::finished, this, [this, preview] { runEnded(preview); });

    m_InProgress = true;
    m_Tasks.setRunning(true);
    m_Sheet = sheet;
    updateCommands();
    sheet->open();
    if (!sheet->start()) {
        sheet->accept();
        return false;
    }
    return true;
}

void MainWindow::runEnded(bool preview) {
    ProgressSheet* sheet = m_Sheet;
    m_Sheet = nullptr;
    if (sheet == nullptr) return;
    const ProgressController& run = sheet->queue().sheet();
    if (preview) {
        m_Result = TakePreviewResult(run);
        setWindowModified(m_Result.edited);
        showResult();
    } else if (!run.terminateFlag() && m_Preferences.deleteTask) {
        changeTasks([&](TaskList& tasks) { tasks.removeOptimized(run.optimizedTasks()); });
    }
    m_InProgress = false;
    changeTasks([](TaskList& tasks) { tasks.setRunning(false); });
    sheet->deleteLater();
    updateCommands();
}

void MainWindow::showResult() {
    if (!m_Result.present()) {
        m_PreviewArea->setText(Text("PreviewPlaceholder"));
        return;
    }
    const QString name = FileName(QString::fromStdString(m_Result.name));
    m_PreviewArea->setText(Text("PreviewResultText", {name, QString::number(m_Result.data->size()),
                                                      QString::number(m_Result.optData->size())}));
}

UnsavedChoice MainWindow::askAboutUnsaved() {
    QMessageBox box(QMessageBox::Warning, windowTitle().remove("[*]"), Text("WindowCloseMessage"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(Text("SaveButton"));
    box.button(QMessageBox::Discard)->setText(Text("DontSaveButton"));
    box.button(QMessageBox::Cancel)->setText(Text("CancelButton"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save: return UnsavedChoice::Save;
        case QMessageBox::Discard: return UnsavedChoice::DontSave;
        default: return UnsavedChoice::Cancel;
    }
}

bool MainWindow::mayLoseResult() {
    const bool goOn = ResolveUnsaved(
        m_Result, m_Tasks, [this] { return askAboutUnsaved(); }, [this] { return saveAction(); });
    changeTasks([](TaskList&) {});
    setWindowModified(m_Result.edited);
    showResult();
    return goOn;
}

bool MainWindow::writeResult(const std::filesystem::path& target) {
    const QString path = QString::fromStdString(target.string());
    switch (SavePreview(m_Result, target)) {
        case SaveOutcome::Saved: setWindowModified(false); return true;
        case SaveOutcome::IsTheInput:
            QMessageBox::warning(this, Text("ErrorTitle"), Text("SaveOverInputMessage", {path}));
            return false;
        case SaveOutcome::NotWritten:
            QMessageBox::warning(this, Text("ErrorTitle"), Text("CantSaveMessage", {path}));
            return false;
        case SaveOutcome::NothingToSave: break;
    }
    return false;
}

bool MainWindow::saveAction() {
    const auto target = SavePathFor(m_Result, m_Preferences.fileSuffix);
    if (!target) return false;
    return writeResult(*target);
}

void MainWindow::saveAsAction() {
    const auto proposed = SavePathFor(m_Result, m_Preferences.fileSuffix);
    if (!proposed) return;
    const QString path = QFileDialog::getSaveFileName(
        this, Text("SaveAsTitle"), QString::fromStdString(proposed->string()), Text("SwfFilesFilter"));
    if (path.isEmpty()) return;
    writeResult(path.toStdString());
}

// Never during a run; an unsaved result is settled first.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_InProgress || !mayLoseResult()) {
        event->ignore();
        return;
    }
    event->accept();
}
