/*
 * Tests two layers of opening a web address. QtBrowser is run for real, with UrlRecorder
 * registered as Qt's handler for the listed schemes from initTestCase() until cleanupTestCase().
 * launchHomepage() is run with FakeBrowser and FakeMessageBox, which show what was started and
 * what the user was told. init() empties the record and renews the fakes before each row.
 */
#include "about/homepage.h"
#include "platform/browser.h"
#include "platform/testing/browserfake.h"
#include "platform/testing/fakes.h"

#include <QDesktopServices>
#include <QtTest>

// Stands in for the desktop's handlers, so that no real program is started and a
// refused address would be seen if it got through.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Qt calls this by its name, given as "open" in initTestCase(), so it must stay a slot that
    // takes one QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

class HomepageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void qtBrowserOpensOnlyWebAddresses_data();
    void qtBrowserOpensOnlyWebAddresses();
    void launchOpensNewWindowEachTime();
    void refusedAddressTold_data();
    void refusedAddressTold();
    void browserMissingTold();

private:
    // Registered with Qt by pointer, so the handlers are removed in cleanupTestCase() while it
    // still exists.
    UrlRecorder m_desktop;
    FakeBrowser m_browser;
    FakeMessageBox m_messages;
};

namespace {
// Needs the scheme of each address tried below, or one let through would reach the real desktop.
// The empty last entry is for addresses without a scheme, such as the relative path.
const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                          QStringLiteral("javascript"), QStringLiteral("ftp"), QStringLiteral("mailto"),
                          QStringLiteral("data"), QString()};
}

void HomepageTest::initTestCase()
{
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &m_desktop, "open");
}

void HomepageTest::cleanupTestCase()
{
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void HomepageTest::init()
{
    m_desktop.opened.clear();
    m_browser = FakeBrowser();
    m_messages = FakeMessageBox();
}

void HomepageTest::qtBrowserOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://mizuhane.example.org/" << true;
    QTest::newRow("http_with_query") << "http://example.net/a?b=1&c=2" << true;
    // QUrl turns the scheme into lower case, so the address arrives as https.
    QTest::newRow("upper_case_scheme") << "HTTPS://example.net/" << true;
    QTest::newRow("file") << "file:///usr/bin/xterm" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("ftp") << "ftp://example.net/" << false;
    QTest::newRow("mailto") << "mailto:author@mizuhane.example.org" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    // With a single slash the rest is a path and the host is empty, so an accepted scheme alone is
    // not enough.
    QTest::newRow("http_without_host") << "http:/usr/bin/xterm" << false;
    QTest::newRow("relative_path") << "/usr/bin/xterm" << false;
}

void HomepageTest::qtBrowserOpensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    QtBrowser browser;
    const BrowserOpenResult result = browser.openNewWindow(QUrl(address));
    QCOMPARE(result.status, opened ? BrowserOpenStatus::Opened : BrowserOpenStatus::RefusedScheme);
    QCOMPARE(bool(result.window), opened);
    // The result alone could claim a refusal; the record shows whether the address still reached
    // the desktop.
    QCOMPARE(m_desktop.opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
}

void HomepageTest::launchOpensNewWindowEachTime()
{
    const QString address = QStringLiteral("https://mizuhane.example.org/");
    const std::shared_ptr<BrowserWindow> first = launchHomepage(m_browser, m_messages, address);
    const std::shared_ptr<BrowserWindow> second = launchHomepage(m_browser, m_messages, address);
    // Both windows are held at once, so different pointers prove different objects.
    QVERIFY(first && second);
    QVERIFY(first != second);
    QCOMPARE(second->address(), QUrl(address));
    QCOMPARE(m_browser.started, QList<QUrl>(2, QUrl(address)));
    QVERIFY(m_messages.shown.isEmpty());
}

void HomepageTest::refusedAddressTold_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << "file:///usr/bin/xterm";
    QTest::newRow("javascript") << "javascript:alert(1)";
    QTest::newRow("empty") << "";
}

void HomepageTest::refusedAddressTold()
{
    QFETCH(QString, address);
    QVERIFY(!launchHomepage(m_browser, m_messages, address));
    QVERIFY(m_browser.started.isEmpty());
    QCOMPARE(m_messages.shown.size(), 1);
    const FakeMessageBox::Shown &message = m_messages.shown.first();
    // The refused address is quoted in the message, and an empty one appears as a bare pair of
    // brackets.
    QVERIFY2(message.text.contains(QStringLiteral("「%1」").arg(address)), qPrintable(message.text));
    QVERIFY(message.text.contains(QStringLiteral("http:// または https://")));
    QCOMPARE(message.style, MessageStyle::Warning);
}

void HomepageTest::browserMissingTold()
{
    m_browser.startable = false;
    // The address has a space at each end and must still get past the address check, or the
    // refusal text would be shown in place of the one expected below.
    QVERIFY(!launchHomepage(m_browser, m_messages, QStringLiteral(" https://example.net/ ")));
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.shown.first().text.contains(QStringLiteral("ブラウザを起動できませんでした")));
    QCOMPARE(m_messages.shown.first().title, applicationTitle());
}

QTEST_MAIN(HomepageTest)
#include "test_homepage.moc"
