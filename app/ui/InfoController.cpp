/*
 * Builds two fixed columns of labelled number cells, a file size and a bar, which can only be
 * filled once an InfoTable exists. Each setter stores its input and calls fill. fill remakes the
 * table from the stored movies, sets the titles, shows the second column only for a pair, and
 * writes the figures using the locale. When the sheet closes, done reads the check box into the
 * show-after-optimisation setting.
 */
#include "InfoController.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "SWFInfo.h"
#include "UiText.h"

namespace {

constexpr int RowCount = 9;  // the categories and the file

QLabel* Number(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for a nine-digit number with group separators.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("000,000,000")));
    return label;
}

// The part after the last '/', or the whole string when it has none.
QString FileName(const QString& path) { return path.section('/', -1); }

}  // namespace

InfoController::InfoController(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text("InfoWindowTitle"));
    // An empty table gives the row labels until there is a movie.
    CSWFInfo nothing(nullptr);
    // Only the row label keys are read from this table here.
    m_Table = MakeInfoTable(nothing, nullptr);

    auto* columns = new QHBoxLayout;
    for (Column& column : m_Columns) {
        column.box = new QGroupBox(this);
        auto* grid = new QGridLayout(column.box);
        for (int row = 0; row < RowCount; ++row) {
            // Row labels come from the table, so it must hold at least RowCount rows.
            grid->addWidget(new QLabel(Text(m_Table.rows[row].labelKey), column.box), row, 0);
            column.bytes.push_back(Number(column.box));
            column.percent.push_back(Number(column.box));
            grid->addWidget(column.bytes.back(), row, 1);
            grid->addWidget(column.percent.back(), row, 2);
        }
        grid->addWidget(new QLabel(Text("StoredSizeLabel"), column.box), RowCount, 0);
        column.fileSize = Number(column.box);
        // The size spans both number columns, and the bar spans the full row below it.
        grid->addWidget(column.fileSize, RowCount, 1, 1, 2);
        column.bar = new QProgressBar(column.box);
        column.bar->setRange(0, BarRange);
        column.bar->setTextVisible(false);
        grid->addWidget(column.bar, RowCount + 1, 0, 1, 3);
        columns->addWidget(column.box);
    }

    m_NotShowInfo = new QCheckBox(Text("NotShowInfoCheck"), this);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(Text("CloseButton"), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    // Close leads through accept to done, where the check box is read.
    connect(close, &QPushButton::clicked, this, &InfoController::closeAction);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_NotShowInfo);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fill();
}

void InfoController::setInfo1(std::shared_ptr<const CSWFInfo> info) {
    m_Info1 = std::move(info);
    fill();
}

void InfoController::setInfo2(std::shared_ptr<const CSWFInfo> info) {
    m_Info2 = std::move(info);
    // A pair gets fixed titles, so the single-file name would no longer apply.
    m_FileName.clear();
    fill();
}

void InfoController::setFileName(const QString& path) {
    m_FileName = path;
    fill();
}

void InfoController::setShowInfoAfterOptimization(bool show) {
    m_ShowInfo = show;
    m_NotShowInfo->setChecked(!show);
}

void InfoController::fill() {
    const bool second = m_Info2 != nullptr;
    // Without a first movie the table is not rebuilt, and the cells are cleared below.
    if (m_Info1 != nullptr) m_Table = MakeInfoTable(*m_Info1, m_Info2.get());
    if (second) {
        m_Columns[0].box->setTitle(Text("OriginalFileTitle"));
        m_Columns[1].box->setTitle(Text("OptimizedFileTitle"));
    } else {
        m_Columns[0].box->setTitle(Text("FileInfoTitle", {FileName(m_FileName)}));
        // The title shows only the file name; the tooltip gives the full path.
        m_Columns[0].box->setToolTip(m_FileName);
    }
    // A single file shows its own column alone, and the window narrows to it.
    m_Columns[1].box->setVisible(second);
    // With SetFixedSize, activating the layout resizes the window at once to fit the visible
    // columns.
    layout()->activate();

    const QLocale locale;
    for (int c = 0; c < 2; ++c) {
        Column& column = m_Columns[c];
        // The second column is filled only for a pair, and the first only when there is a first
        // movie.
        const bool filled = m_Info1 != nullptr && (c == 0 || second);
        for (int row = 0; row < RowCount; ++row) {
            const InfoRow& figures = m_Table.rows[row];
            column.bytes[row]->setText(filled ? locale.toString(figures.bytes[c]) : QString());
            // One decimal place; 12.34 is shown as "12.3 %" in a locale that uses a dot.
            column.percent[row]->setText(filled ? locale.toString(figures.percent[c], 'f', 1) + " %" : QString());
        }
        column.fileSize->setText(filled ? Text("BytesString", {locale.toString(m_Table.fileLength[c])}) : QString());
        // A fraction of 0.4567 gives lround(456.7) = 457 out of 1000.
        column.bar->setValue(filled ? static_cast<int>(std::lround(m_Table.barFraction[c] * BarRange)) : 0);
    }
}

QString InfoController::cellText(int row, int column, bool percent) const {
    const Column& c = m_Columns[column];
    return (percent ? c.percent : c.bytes).at(static_cast<size_t>(row))->text();
}

int InfoController::barValue(int column) const { return m_Columns[column].bar->value(); }

bool InfoController::showsSecondColumn() const { return !m_Columns[1].box->isHidden(); }

QString InfoController::columnTitle(int column) const { return m_Columns[column].box->title(); }

void InfoController::closeAction() { accept(); }

void InfoController::done(int result) {
    // Read on every way of closing, including Esc.
    m_ShowInfo = !m_NotShowInfo->isChecked();
    QDialog::done(result);
}
