/*
 * Tests the Form5 dialog with fakes for the browser, the message box and the settings, so that no
 * real program starts. init() renews the fakes and the owner window before each test row; a test
 * then fills in the settings it needs and calls openDialog(), which builds and shows the dialog.
 * From there the tests find controls by object name, click or press keys on them, and read back
 * text, pixels, geometry and the addresses FakeBrowser recorded. cleanup() deletes the owner and
 * the dialog with it.
 */
#include "about/form5.h"
#include "platform/browser.h"
#include "platform/testing/browserfake.h"
#include "platform/testing/fakes.h"
#include "platform/twips.h"

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// Settings keys for the two contact lines. A test that inserts neither sees the default addresses
// listed in texts_data().
const QString homepageKey = QStringLiteral("Mizuhane/Maker/Homepage");
const QString emailKey = QStringLiteral("Mizuhane/Maker/EMail");

// At a point in the widget's coordinates: a grab holds device pixels.
QColor colourAt(const QImage &image, const QPoint &point)
{
    // With a pixel ratio of 2, the widget point (6, 10) is read at image pixel (12, 20).
    return image.pixelColor((QPointF(point) * image.devicePixelRatio()).toPoint());
}

// rgb() reports the colour as opaque, so comparisons look at red, green and blue alone.
QRgb pixelAt(const QImage &image, const QPoint &point)
{
    return colourAt(image, point).rgb();
}

// The channels are compared one by one: with tolerance 4, (251, 188, 128) matches (255, 192, 128),
// but (250, 192, 128) does not.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Times New Roman itself, or a face drawn to its metrics.
bool metricCompatibleFace(const QFont &font)
{
    // QFontInfo tells which family the system matched; QFont::family() would only repeat the one
    // asked for.
    const QString used = QFontInfo(font).family();
    return used == u"Times New Roman" || used == u"Liberation Serif" || used == u"Tinos";
}

} // namespace

// QtTest runs a slot once, or once for each row of the slot with the same name plus _data, with
// init() before and cleanup() after each of those runs.
class Form5Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void texts_data();
    void texts();
    void contactFromSettings_data();
    void contactFromSettings();
    void colours();
    void fonts_data();
    void fonts();
    void designGeometry_data();
    void designGeometry();
    void designFaceOrItsMetricTwinInstalled();
    void nothingClippedOrOverlapping_data();
    void nothingClippedOrOverlapping();
    void overlongAddressShortenedButLaunchedWhole();
    void modalOwnedAndCentred();
    void closes_data();
    void closes();
    void linkLaunchesNewWindowEachClick();
    void linkWithoutMouse_data();
    void linkWithoutMouse();
    void failingLaunchTellsAndKeepsLastWindow();

private:
    // Whether the dialog was shown and exposed.
    bool openDialog();
    // Null when no child has both this name and this type. The default type, QWidget, matches any
    // control.
    template<typename T = QWidget> T *control(const char *name);

    // Parent of the dialog, and the only one of the two that is deleted directly.
    QWidget *m_owner = nullptr;
    Form5 *m_dialog = nullptr;
    // The three fakes are members so that they outlive the dialog, which works with them for as
    // long as it is open.
    FakeBrowser m_browser;
    FakeMessageBox m_messages;
    FakeSettingsStore m_settings;
};

void Form5Test::init()
{
    // One Form5Test object serves the whole run, so recorded launches, messages, settings and a
    // startable flag set to false would otherwise carry over into the next test.
    m_browser = FakeBrowser();
    m_messages = FakeMessageBox();
    m_settings = FakeSettingsStore();
    m_owner = new QWidget;
    m_owner->resize(640, 480);
    m_owner->show();
}

void Form5Test::cleanup()
{
    // A failed check leaves its slot at once, but QtTest still calls cleanup(), so the windows are
    // gone before the next test either way.
    delete m_owner; // owns the dialog
    m_owner = nullptr;
    m_dialog = nullptr;
}

// Settings have to be inserted before this call, as the tests here do. m_dialog is null until
// then, and control() must not be used earlier.
bool Form5Test::openDialog()
{
    m_dialog = new Form5(m_browser, m_messages, m_settings, m_owner);
    m_dialog->show();
    // Pixels and positions are read from the shown dialog; without it nothing is checked.
    return QTest::qWaitForWindowExposed(m_dialog);
}

template<typename T> T *Form5Test::control(const char *name)
{
    return m_dialog->findChild<T *>(QLatin1String(name));
}

void Form5Test::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1") << "Label1" << "TextEditor";
    QTest::newRow("Label2") << "Label2" << "-Mizuhane-";
    QTest::newRow("Label5") << "Label5" << "Version1.27";
    QTest::newRow("Label8") << "Label8" << "Homepage:";
    QTest::newRow("Label3_default_homepage") << "Label3" << "https://mizuhane.example.org/";
    QTest::newRow("Label7") << "Label7" << "E-mail:";
    QTest::newRow("Label6_default_email") << "Label6" << "author@mizuhane.example.org";
}

void Form5Test::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QVERIFY(openDialog());
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("バージョン情報 -Mizuhane- Version1.27"));
    QCOMPARE(control<QPushButton>("Command1")->text(), QStringLiteral("OK"));
    // The temporary byte array lives until the end of this statement, which is long enough for the
    // lookup.
    auto *label = control<QLabel>(name.toLatin1().constData());
    // A misspelt name gives null; stopping here keeps the next line from dereferencing it.
    QVERIFY(label);
    QCOMPARE(label->text(), text);
}

void Form5Test::contactFromSettings_data()
{
    QTest::addColumn<QString>("homepage");
    QTest::addColumn<QString>("email");
    QTest::newRow("plain") << "https://example.net/~maker/" << "maker@example.net";
    // The settings file is the user's to edit: markup in it must show as typed.
    QTest::newRow("markup_shown_literally") << "https://example.net/<b>x</b>" << "<img src=\"x\">@example.net";
}

void Form5Test::contactFromSettings()
{
    QFETCH(QString, homepage);
    QFETCH(QString, email);
    m_settings.values.insert(homepageKey, homepage);
    m_settings.values.insert(emailKey, email);
    QVERIFY(openDialog());
    auto *link = control<QLabel>("Label3");
    auto *mail = control<QLabel>("Label6");
    // text() returns the string that was set even when the label renders it as markup, so only the
    // widths below tell the two apart.
    QCOMPARE(link->text(), homepage);
    QCOMPARE(mail->text(), email);
    // Rendered as markup, the tags would vanish and the label would be narrower.
    QVERIFY(link->width() >= link->fontMetrics().horizontalAdvance(homepage));
    QVERIFY(mail->width() >= mail->fontMetrics().horizontalAdvance(email));
}

void Form5Test::colours()
{
    const QColor background(255, 224, 192);
    QVERIFY(openDialog());
    // One picture serves all the checks. The controls are children of the dialog, so their
    // geometry can be used directly as positions in it.
    const QImage shot = m_dialog->grab().toImage();
    QCOMPARE(pixelAt(shot, QPoint(2, 2)), background.rgb());
    for (const char *name : {"Label1", "Label2", "Label5", "Label8", "Label3", "Label7", "Label6"}) {
        const QWidget *label = control(name);
        // Below the first letter's baseline: the label's own background, if it had one.
        const QPoint corner = label->geometry().bottomLeft();
        // The name is passed as the message, since the loop would otherwise not tell which label
        // failed.
        QVERIFY2(pixelAt(shot, corner) == background.rgb(), name);
    }
    // Read from the palette because the smoothed edges of letters make it uncertain that a given
    // pixel has the pure colour.
    QCOMPARE(control("Label3")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The button's face, left of its text, in the button's own colour (a style that
    // shades or pales it fails here).
    const QRect ok = control("Command1")->geometry();
    const QColor face = colourAt(shot, QPoint(ok.left() + 6, ok.center().y()));
    // The background has to match exactly, while the face may be off by 4 in each channel. A
    // failure prints the colour found.
    QVERIFY2(near(face, QColor(255, 192, 128), 4), qPrintable(face.name()));
}

void Form5Test::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    const QString times = QStringLiteral("Times New Roman");
    QTest::newRow("Label1") << "Label1" << times << 14.25 << true << true;
    QTest::newRow("Label2") << "Label2" << QStringLiteral("ＭＳ Ｐ明朝") << 20.25 << true << true;
    QTest::newRow("Label5") << "Label5" << times << 9.0 << false << false;
    QTest::newRow("Label8") << "Label8" << times << 9.0 << false << false;
    QTest::newRow("Label3") << "Label3" << times << 9.75 << true << false;
    QTest::newRow("Label7") << "Label7" << times << 9.0 << false << false;
    QTest::newRow("Label6") << "Label6" << times << 9.0 << false << false;
}

void Form5Test::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QVERIFY(openDialog());
    const QFont font = control(name.toLatin1().constData())->font();
    // The first family is the designed face; those after it are the ones Qt tries when the first
    // is missing, and the last check accepts any of them.
    QCOMPARE(font.families().value(0), family);
    // pointSize() would round 14.25 to a whole number and hide a wrong fraction.
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    // Where the designed face is missing, one of the listed look-alikes is used.
    const QString used = QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0); // drop "[foundry]"
    QVERIFY2(font.families().contains(used, Qt::CaseInsensitive), qPrintable(used));
}

// Positions are in twips, 1440 to the inch. At 96 dots per inch 15 twips make one pixel, so (1680,
// 240) is pixel (112, 16).
void Form5Test::designGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("twips");
    // The control before it on its line: a face wider than the design's moves it clear of that one.
    QTest::addColumn<QString>("leftNeighbour");
    QTest::newRow("Label1") << "Label1" << QPoint(120, 120) << QString();
    QTest::newRow("Label2") << "Label2" << QPoint(1680, 240) << "Label1";
    // Label5 is left out: it moves clear of "-Mizuhane-", which is longer than the design's text.
    QTest::newRow("Label3") << "Label3" << QPoint(1680, 840) << "Label8";
    QTest::newRow("Label6") << "Label6" << QPoint(1680, 1200) << "Label7";
    QTest::newRow("Command1") << "Command1" << QPoint(2160, 1680) << QString();
}

void Form5Test::designGeometry()
{
    QFETCH(QString, name);
    QFETCH(QPoint, twips);
    QFETCH(QString, leftNeighbour);
    QVERIFY(openDialog());
    // At 96 dots per inch this is 379 by 143 pixels.
    const QSize designSize = Twips::toPixels(5685, 2145, m_dialog);
    const QWidget *widget = control(name.toLatin1().constData());
    QPoint expected(Twips::toPixels(twips.x(), m_dialog), Twips::toPixels(twips.y(), m_dialog));
    if (!leftNeighbour.isEmpty()) {
        const QRect neighbour = control(leftNeighbour.toLatin1().constData())->geometry();
        // Overlap is judged at the designed position, not at the present one. With the neighbour's
        // last column at 119, right() + 1 is 120, and 120 twips of gap add 8 pixels, so the
        // control designed for x = 112 is expected at 128.
        if (neighbour.intersects(QRect(expected, widget->size())))
            expected.setX(neighbour.right() + 1 + Twips::toPixels(120, m_dialog));
    }
    if (name == u"Command1" && m_dialog->width() > designSize.width())
        expected.setX((m_dialog->width() - widget->width()) / 2); // OK stays centred in a wider dialog
    // Only x was adjusted above, so a control that moved aside must still be on its designed line.
    QCOMPARE(widget->pos(), expected);
    // With the design's face, or one made to its metrics, nothing outgrows the design.
    if (metricCompatibleFace(control("Label1")->font()))
        QCOMPARE(m_dialog->size(), designSize);
    else
        QVERIFY(m_dialog->width() >= designSize.width() && m_dialog->height() >= designSize.height());
}

// designGeometry() compares the dialog's size exactly only with a face of these metrics, so this
// test makes sure that the strict comparison is the one in use.
void Form5Test::designFaceOrItsMetricTwinInstalled()
{
    // The set-up installs Liberation Serif, made to the metrics of Times New Roman, so that
    // the dialog looks as designed on a fresh machine.
    QVERIFY(openDialog());
    const QFont font = control("Label1")->font();
    QVERIFY2(metricCompatibleFace(font), qPrintable(QFontInfo(font).family()));
}

void Form5Test::nothingClippedOrOverlapping_data()
{
    QTest::addColumn<QString>("homepage");
    QTest::newRow("default_address") << QString();
    // A long address must widen the dialog, not run off its edge.
    QTest::newRow("long_address") << "https://mizuhane.example.org/users/maker/pages/about-this-editor/";
}

void Form5Test::nothingClippedOrOverlapping()
{
    QFETCH(QString, homepage);
    // An empty column sets nothing, which leaves the dialog with its default address.
    if (!homepage.isEmpty())
        m_settings.values.insert(homepageKey, homepage);
    QVERIFY(openDialog());
    const QRect client = m_dialog->rect();
    // Children of the controls are left out: they lie inside their parents and would be counted as
    // overlaps.
    const QList<QWidget *> controls = m_dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget *widget : controls) {
        // Keeps the bytes alive for name, which is used until the end of the loop body.
        const QByteArray nameBytes = widget->objectName().toLatin1();
        const char *name = nameBytes.constData();
        QVERIFY2(client.contains(widget->geometry()), name);
        // A control narrower than its size hint would cut its text even though it lies inside the
        // dialog.
        QVERIFY2(widget->width() >= widget->sizeHint().width(), name);
        for (const QWidget *other : controls)
            QVERIFY2(other == widget || !other->geometry().intersects(widget->geometry()), name);
    }
    const QWidget *ok = control("Command1");
    // One pixel is allowed because an odd difference in width cannot be split evenly.
    QVERIFY(qAbs(ok->geometry().center().x() - client.center().x()) <= 1);
}

void Form5Test::overlongAddressShortenedButLaunchedWhole()
{
    // The 400 letters are meant to outgrow the screen, where widening the dialog, as for a merely
    // long address, no longer helps.
    const QString address = QStringLiteral("https://example.net/") + QString(400, QLatin1Char('a'));
    m_settings.values.insert(homepageKey, address);
    QVERIFY(openDialog());
    QVERIFY(m_dialog->width() <= m_dialog->screen()->availableGeometry().width());
    auto *link = control<QLabel>("Label3");
    // U+2026 is the ellipsis, the sign that the label's text was cut.
    QVERIFY2(link->text().contains(QChar(0x2026)), qPrintable(link->text()));
    QVERIFY(link->toolTip().contains(address));
    QTest::mouseClick(link, Qt::LeftButton);
    // The launch has to use the address from the settings; taking the label's text would open the
    // shortened one.
    QCOMPARE(m_browser.started, QList<QUrl>{QUrl(address)});
}

void Form5Test::modalOwnedAndCentred()
{
    QVERIFY(openDialog());
    QVERIFY(m_dialog->isModal());
    QCOMPARE(m_dialog->parentWidget(), m_owner);
    const Qt::WindowFlags flags = m_dialog->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal smallest and largest sizes mean the user cannot resize the window.
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    const QPoint screenCentre = m_dialog->screen()->availableGeometry().center();
    // The frame is measured with its title bar, against the screen area left free by panels. The
    // two offsets are added, so (1, 1) passes and (2, 1) fails.
    QVERIFY((m_dialog->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
}

void Form5Test::closes_data()
{
    QTest::addColumn<bool>("byOkButton");
    QTest::newRow("ok_button") << true;
    QTest::newRow("close_box") << false;
}

void Form5Test::closes()
{
    QFETCH(bool, byOkButton);
    QVERIFY(openDialog());
    if (byOkButton)
        QTest::mouseClick(control("Command1"), Qt::LeftButton);
    else
        QVERIFY(m_dialog->close());
    // Closing only hides the dialog. cleanup() deletes it later, so m_dialog can still be asked
    // here.
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_browser.started.isEmpty());
}

void Form5Test::linkLaunchesNewWindowEachClick()
{
    m_settings.values.insert(homepageKey, QStringLiteral("https://example.net/maker/"));
    QVERIFY(openDialog());
    // No window is reported until the link has been used.
    QVERIFY(!m_dialog->Browser());
    QWidget *link = control("Label3");
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(link, Qt::LeftButton);
    // Holding the first window keeps its object alive, so the second cannot get the same address
    // in memory and the comparison below proves two separate objects.
    const std::shared_ptr<BrowserWindow> first = m_dialog->Browser();
    QVERIFY(first);
    QCOMPARE(first->address(), QUrl(QStringLiteral("https://example.net/maker/")));

    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(m_dialog->Browser());
    QVERIFY(m_dialog->Browser() != first);
    // Two equal entries: the second click launches again and does not reuse the first window.
    QCOMPARE(m_browser.started, QList<QUrl>(2, QUrl(QStringLiteral("https://example.net/maker/"))));
    QVERIFY(m_dialog->isVisible());
    QVERIFY(m_messages.shown.isEmpty());

    // Only a left click is a click.
    QTest::mouseClick(link, Qt::RightButton);
    // The count stays at the two launches of the left clicks.
    QCOMPARE(m_browser.started.size(), 2);
}

void Form5Test::linkWithoutMouse_data()
{
    QTest::addColumn<int>("key"); // 0: the press action of assistive technology
    QTest::newRow("enter_key") << int(Qt::Key_Return);
    QTest::newRow("space_key") << int(Qt::Key_Space);
    QTest::newRow("accessible_press") << 0;
}

void Form5Test::linkWithoutMouse()
{
    QFETCH(int, key);
    QVERIFY(openDialog());
    QWidget *link = control("Label3");
    // The two keys and the accessible action must all end in the same single launch, checked after
    // the branches.
    if (key) {
        link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(link, Qt::Key(key));
    } else {
        // Qt keeps and frees this interface itself, so it is not deleted here.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(link);
        QVERIFY(accessible && accessible->actionInterface());
        QCOMPARE(accessible->role(), QAccessible::Link);
        // The name is what a screen reader speaks, so it has to be the address shown.
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("https://mizuhane.example.org/"));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // Comparing the whole list also catches a key that launches twice, once on press and once on
    // release.
    QCOMPARE(m_browser.started, QList<QUrl>{QUrl(QStringLiteral("https://mizuhane.example.org/"))});
    QVERIFY(m_dialog->Browser());
    QVERIFY(m_dialog->isVisible());
}

void Form5Test::failingLaunchTellsAndKeepsLastWindow()
{
    QVERIFY(openDialog());
    QWidget *link = control("Label3");
    QTest::mouseClick(link, Qt::LeftButton);
    const std::shared_ptr<BrowserWindow> opened = m_dialog->Browser();
    QVERIFY(opened);

    // The open dialog uses this same fake, so the next click already fails.
    m_browser.startable = false;
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(m_messages.shown.size(), 1);
    const QString text = m_messages.shown.first().text;
    QVERIFY2(text.contains(QStringLiteral("ブラウザを起動できませんでした")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("https://mizuhane.example.org/")));
    // A failed launch must not replace the last opened window with null.
    QCOMPARE(m_dialog->Browser(), opened);
    QVERIFY(m_dialog->isVisible());
}

// The .moc file has to be included below because Q_OBJECT is used in a source file, not in a
// header.
QTEST_MAIN(Form5Test)
#include "test_form5.moc"
