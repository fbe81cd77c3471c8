/*
 * Checks how a command name becomes a stamp (weather line, date, time or both) and what that stamp
 * does to the active document. init() opens a fresh document and sets the shared clock before each
 * row, stamp() looks the name up and inserts through the workspace, and the checks then read the
 * document's text control. The time comes in through a Clock, so the expected strings can be
 * exact. A slot ending in _data fills the table that the slot of the same name fetches by column.
 */
#include "aids/stamps.h"
#include "platform/testing/fakes.h"
#include "support/testworkspace.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Local time, since no zone is given; a stamp must print these same digits back.
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Each reading is one millisecond after the one before: a stamp that read the clock
// twice would take its date and its time from different moments.
class TickingClock final : public Clock
{
public:
    explicit TickingClock(QDateTime first) : m_next(first) {}
    QDateTime now() const override
    {
        // The stored value is handed out before it moves on, so the first call returns exactly the
        // time given to the constructor.
        const QDateTime reading = m_next;
        m_next = m_next.addMSecs(1);
        return reading;
    }

private:
    // Mutable because now() is const and still has to advance it.
    mutable QDateTime m_next;
};
} // namespace

class TestStamps : public QObject
{
    Q_OBJECT

private:
    TestWorkspace m_workspace;
    FixedClock m_clock;
    // Looked up on each call because init() opens another document for each row; a document must
    // be open.
    TextControl *text() { return m_workspace.activeDocument()->Text1(); }

    // A failed check here returns from this helper only: the kind is not dereferenced, and the
    // calling test goes on to its own comparison.
    void stamp(const QString &name, const Clock &clock)
    {
        const std::optional<StampKind> kind = stampNamed(name);
        QVERIFY2(kind, qPrintable(name));
        insertStamp(m_workspace, clock, *kind);
    }

private Q_SLOTS:
    void init()
    {
        // Set again for each row, as insertedText() and successiveStamps() leave other readings
        // behind.
        m_clock.reading = at(1999, 3, 5, 14, 7, 9);
        m_workspace.openDocument();
    }
    void cleanup() { m_workspace.closeAll(); }

    // Every name a menu item, popup item or toolbar button routes by, and what it inserts.
    void insertedText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("reading");
        QTest::addColumn<QString>("expected");
        const QDateTime afternoon = at(1999, 3, 5, 14, 7, 9);
        const QDateTime morning = at(1999, 1, 9, 9, 5, 3);
        QTest::newRow("sun") << "EditorSun" << afternoon << u"お天気：晴れ\r\n"_s;
        QTest::newRow("sun_popup") << "Hare" << afternoon << u"お天気：晴れ\r\n"_s;
        QTest::newRow("sun_button") << "btnSun" << afternoon << u"お天気：晴れ\r\n"_s;
        QTest::newRow("cloud") << "Kumori" << afternoon << u"お天気：曇り\r\n"_s;
        QTest::newRow("rain_button") << "btnRain" << afternoon << u"お天気：雨\r\n"_s;
        QTest::newRow("sun_then_cloud") << "SunorCloud" << afternoon << u"お天気：晴れのち曇り\r\n"_s;
        QTest::newRow("sun_then_rain") << "EditorSunorRain" << afternoon << u"お天気：晴れのち雨\r\n"_s;
        QTest::newRow("cloud_then_rain") << "CloudorRain" << afternoon << u"お天気：曇りのち雨\r\n"_s;
        QTest::newRow("menu_user_defined_has_no_colon") << "Usertenki" << afternoon << u"お天気\r\n"_s;
        QTest::newRow("popup_user_defined_has_colon") << "UserTeigi" << afternoon << u"お天気：\r\n"_s;
        QTest::newRow("day") << "EditorDay" << afternoon << u"1999/03/05\r\n"_s;
        QTest::newRow("day_leading_zeros") << "btnDay" << morning << u"1999/01/09\r\n"_s;
        QTest::newRow("time_24_hour") << "time" << afternoon << u"14:07:09\r\n"_s;
        QTest::newRow("time_leading_zeros") << "btnTime" << morning << u"09:05:03\r\n"_s;
        QTest::newRow("time_at_noon") << "EditorTime" << at(1999, 3, 5, 12, 0, 0) << u"12:00:00\r\n"_s;
        // Milliseconds are cut off: 23:59:59.999 must not round up to 00:00:00.
        QTest::newRow("time_late") << "EditorTime" << at(1999, 3, 5, 23, 59, 59, 999) << u"23:59:59\r\n"_s;
        QTest::newRow("day_and_time") << "TimeandDate" << afternoon << u"1999/03/05 14:07:09\r\n"_s;
        QTest::newRow("timestamp_has_no_break") << "EditSTA" << morning << u"1999/01/09 09:05:03"_s;
        QTest::newRow("timestamp_popup") << "STA" << afternoon << u"1999/03/05 14:07:09"_s;
    }
    void insertedText()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, reading);
        QFETCH(QString, expected);
        m_clock.reading = reading;
        stamp(name, m_clock);
        QCOMPARE(text()->Text(), expected);
        QVERIFY(m_workspace.activeDocument()->IsChanged());
    }

    void unknownNameIsNoStamp()
    {
        QVERIFY(!stampNamed(u"EditorFacePlus"));
        QVERIFY(!stampNamed(u""));
    }

    void replacesSelectionAndLeavesCaretAfter()
    {
        text()->setText(QStringLiteral("前XYZ後"));
        text()->setSelStart(1);
        text()->setSelLength(3);
        stamp(QStringLiteral("EditorDayTime"), m_clock);
        QCOMPARE(text()->Text(), u"前1999/03/05 14:07:09\r\n後"_s);
        // One character 前, 19 of date and time, and CR LF: 1 + 19 + 2 = 22.
        QCOMPARE(text()->SelStart(), 22);
        QCOMPARE(text()->SelLength(), 0);
    }

    void successiveStamps_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        QTest::newRow("weather_then_day") << QStringList{"EditorSun", "EditorDay"}
                                          << u"お天気：晴れ\r\n1999/03/05\r\n"_s;
        // One second passes between the two presses.
        QTest::newRow("timestamp_twice") << QStringList{"EditSTA", "EditSTA"}
                                         << u"1999/03/05 14:07:091999/03/05 14:07:10"_s;
    }
    void successiveStamps()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        for (const QString &name : names) {
            stamp(name, m_clock);
            // Moves the clock only after the insertion, so the first stamp shows 14:07:09 and the
            // second 14:07:10.
            m_clock.reading = m_clock.reading.addSecs(1);
        }
        QCOMPARE(text()->Text(), expected);
    }

    void dateAndTimeFromOneReading_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day_and_time") << "EditorDayTime" << u"1999/12/31 23:59:59\r\n"_s;
        QTest::newRow("timestamp") << "EditSTA" << u"1999/12/31 23:59:59"_s;
    }
    void dateAndTimeFromOneReading()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // One millisecond before the year ends: a second reading would give 2000/01/01 00:00:00,
        // so date and time taken apart would print 1999/12/31 00:00:00.
        const TickingClock clock(at(1999, 12, 31, 23, 59, 59, 999));
        stamp(name, clock);
        QCOMPARE(text()->Text(), expected);
    }

    void noDocumentDoesNothing()
    {
        m_workspace.closeAll();
        QVERIFY(!m_workspace.activeDocument());
        for (const StampCommand &command : stampCommands())
            insertStamp(m_workspace, m_clock, command.kind);
        // A new document gives a text control to look at; its empty text shows that no earlier
        // stamp was kept back for it.
        m_workspace.openDocument();
        QCOMPARE(text()->Text(), QString());
    }
};

QTEST_MAIN(TestStamps)
#include "test_stamps.moc"
