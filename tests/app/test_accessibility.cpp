#include "framefixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

namespace {
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const TextControl *>(widget)
        || qobject_cast<const QListWidget *>(widget);
}

// Controls a screen reader could not name: "window/objectName".
QStringList unnamedControls(const QWidget &window)
{
    QStringList unnamed;
    const auto widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!isControl(widget) || widget->window() != &window || !widget->isVisibleTo(&window) || widget->objectName().startsWith(u"qt_"))
            continue;
        // A combo box's own line edit is named through the combo box.
        if (qobject_cast<QLineEdit *>(widget) && qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << window.objectName() + QLatin1Char('/') + widget->objectName();
    }
    return unnamed;
}

QStringList unnamedActions(const QWidget &window)
{
    QStringList unnamed;
    const auto actions = window.findChildren<QAction *>();
    for (const QAction *action : actions) {
        if (!action->isSeparator() && action->text().isEmpty() && !action->objectName().isEmpty())
            unnamed << action->objectName();
    }
    return unnamed;
}
}

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyActionAndControlHasAName()
    {
        FrameFixture f;
        QCOMPARE(unnamedActions(f.frame), QStringList());
        for (const char *command : {"EditFind", "EditReprace", "TanbunTouroku", "EditorFacePlus", "EditorReadme"})
            f.frame.commands().run(QLatin1String(command));
        QStringList unnamed = unnamedControls(f.frame);
        const auto dialogs = f.frame.findChildren<QDialog *>();
        QVERIFY(dialogs.size() >= 5);
        for (const QDialog *dialog : dialogs)
            unnamed << unnamedControls(*dialog);
        // The modal ones, looked at while they are open.
        for (const char *command : {"editorDiaryWizard", "HelpVersion"}) {
            QString seen;
            QTimer::singleShot(0, [&unnamed, &seen] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    seen = modal->objectName();
                    unnamed << unnamedControls(*modal);
                    modal->close();
                }
            });
            f.frame.commands().run(QLatin1String(command));
            QVERIFY2(!seen.isEmpty(), command); // the dialog was really open and walked
        }
        qDebug() << unnamed;
        QCOMPARE(unnamed, QStringList());
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
