#pragma once

#include <QDialog>
#include <QPrinter>

class QComboBox;
class QPushButton;
class QRadioButton;

// Print setup, "印刷設定": the printer, the paper and the orientation later jobs print
// with, and the print dialog starts with. The choices are made on a working copy and
// reach the printer only with OK. プロパティ opens Qt's page setup for the rest (margins,
// pages per sheet).
class PrintSetupDialog final : public QDialog
{
    Q_OBJECT
public:
    PrintSetupDialog(QPrinter &printer, QWidget *owner = nullptr);

    QComboBox *cboPrinter() const { return m_printers; }
    QComboBox *cboPaper() const { return m_papers; }
    QRadioButton *optPortrait() const { return m_portrait; }
    QRadioButton *optLandscape() const { return m_landscape; }
    QPushButton *cmdProperties() const { return m_properties; }

    void accept() override;

private:
    QWidget *createPrinterGroup();
    QWidget *createPaperGroup();
    QWidget *createOrientationGroup();
    void choosePrinter(const QString &name);
    void showPapers();
    void showOrientation();
    void showProperties();

    QPrinter &m_printer;
    QPrinter m_working{QPrinter::HighResolution};
    QComboBox *m_printers;
    QComboBox *m_papers;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QPushButton *m_properties;
};
