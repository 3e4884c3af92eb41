// The info sheet: per category of content, the bytes a movie spends and
// their share of the whole, for one movie or for a movie before and after
// optimisation side by side, with the two stored file sizes as bars. Its
// check box keeps it from opening by itself after each preview.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "InfoTable.h"

class CSWFInfo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;

class InfoController : public QDialog {
    Q_OBJECT
public:
    explicit InfoController(QWidget* parent = nullptr);

    // The movie of the first column: the input, or the one file shown alone.
    void setInfo1(std::shared_ptr<const CSWFInfo> info);
    // The optimised movie, or none; the file name is cleared.
    void setInfo2(std::shared_ptr<const CSWFInfo> info);
    // The path that titles a single file's column.
    void setFileName(const QString& path);
    void setShowInfoAfterOptimization(bool show);
    bool showInfoAfterOptimization() const { return m_ShowInfo; }

    // What the sheet shows, for the window and its tests.
    const InfoTable& table() const { return m_Table; }
    QString cellText(int row, int column, bool percent) const;
    int barValue(int column) const;  // of BarRange
    static constexpr int BarRange = 1000;
    bool showsSecondColumn() const;
    QString columnTitle(int column) const;
    QCheckBox* notShowInfoBox() const { return m_NotShowInfo; }

public slots:
    // The Close button.
    void closeAction();

protected:
    // However the sheet closes, the check box's choice is taken.
    void done(int result) override;

private:
    struct Column {
        QGroupBox* box = nullptr;
        std::vector<QLabel*> bytes;
        std::vector<QLabel*> percent;
        QLabel* fileSize = nullptr;
        QProgressBar* bar = nullptr;
    };
    void fill();

    std::shared_ptr<const CSWFInfo> m_Info1;
    std::shared_ptr<const CSWFInfo> m_Info2;
    QString m_FileName;
    bool m_ShowInfo = true;
    InfoTable m_Table;
    Column m_Columns[2];
    QCheckBox* m_NotShowInfo;
};
