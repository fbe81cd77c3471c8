// A command that runs out of memory on a very large text stops, says so, and leaves the
// editor and its documents as they were. The memory is limited in this process itself
// (its address space), so this runs in the normal build only: the sanitizers' allocator
// reserves terabytes and aborts where malloc fails.
#include "framefixture.h"

#include <QFile>

#include <sys/resource.h>

namespace {

qint64 addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("\nVmSize:");
    return at < 0 ? -1 : text.mid(at + 9, text.indexOf('\n', at + 1) - at - 9).replace("kB", "").trimmed().toLongLong() * 1024;
}

// Lets the address space grow by at most bytes while it lives.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_AS, &m_before);
        const struct rlimit limit {rlim_t(addressSpaceInUse() + bytes), m_before.rlim_max};
        m_set = ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &m_before); }
    bool isSet() const { return m_set; }

private:
    struct rlimit m_before {};
    bool m_set = false;
};

} // namespace

class TestOutOfMemory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandStopsAndTheEditorGoesOn_data();
    void commandStopsAndTheEditorGoesOn();
};

void TestOutOfMemory::commandStopsAndTheEditorGoesOn_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("to_full_width") << u"EditorZenkaku"_qs;
    QTest::newRow("to_upper_case") << u"EditBigfont"_qs;
}

void TestOutOfMemory::commandStopsAndTheEditorGoesOn()
{
    QFETCH(QString, command);
    FrameFixture f;
    QTest::keyClicks(f.text(), u"draft"_qs);
    Form1 *draft = f.active();
    f.trigger(u"mnuFileNew"_qs);
    const QString large(40 << 20, u'a');
    f.text()->setText(large);
    f.text()->setSelStart(0);
    f.text()->setSelLength(f.text()->textLength());
    {
        const AddressSpaceLimit limit(48 << 20); // less than the converted text takes
        QVERIFY(limit.isSet());
        f.trigger(command);
    }
    QCOMPARE(f.platform.messages.shown.size(), 1);
    QVERIFY(f.platform.messages.shown[0].text.contains(u"メモリーが足りない"_qs));
    QVERIFY(f.text()->Text() == large);
    QCOMPARE(draft->Text1()->Text(), u"draft"_qs);
    QVERIFY(draft->IsChanged());
    // And the editor goes on: the same command on a small text works.
    f.text()->setText(u"abc"_qs);
    f.text()->setSelStart(0);
    f.text()->setSelLength(3);
    f.trigger(command);
    QVERIFY(f.text()->Text() != u"abc"_qs);
}

QTEST_MAIN(TestOutOfMemory)
#include "test_outofmemory.moc"
