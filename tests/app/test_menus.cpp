/*
 * Checks the menu bar, the popup menu and the toolbar of a freshly built frame against tables
 * written out here. For the menus, describe() walks the live action tree and flattens it into
 * lines of text, lines() cuts a table into lines of the same form, and the two lists must be
 * equal. An entry added, lost, moved or renamed therefore fails, and so does a changed caption or
 * shortcut. The toolbar has no nesting and is checked by position instead. The tests share no
 * state, as each builds its own frame.
 */
#include "framefixture.h"

#include "app/toolbar.h"

#include <QMenu>
#include <QMenuBar>

namespace {
// Depth by leading spaces; "name|caption|shortcut"; "-" (with the name of a named
// separator) for a separator.
const char *const kMenuBar = R"(mnuFile|ファイル(&F)|
 mnuFileNew|新規作成(&N)|Ctrl+N
 mnuFileOpen|ファイルを開く(&O)...|Ctrl+O
 mnuFileReopen|文字コードを指定して開き直す(&R)|
  mnuFileReopenShiftJis|Shift_JIS(&S)|
  mnuFileReopenEucJp|EUC-JP(&E)|
  mnuFileReopenJis|JIS(&J)|
  mnuFileReopenUtf8|UTF-8(&U)|
  mnuFileReopenUtf16LE|UTF-16LE(&L)|
  mnuFileReopenUtf16BE|UTF-16BE(&B)|
 mnuFileRecent|最近使ったファイル(&F)|
  mnuFileRecent1|&1|
  mnuFileRecent2|&2|
  mnuFileRecent3|&3|
  mnuFileRecent4|&4|
  mnuFileRecent5|&5|
  mnuFileRecent6|&6|
  mnuFileRecent7|&7|
  mnuFileRecent8|&8|
  mnuFileRecent9|&9|
  mnuFileRecent10|1&0|
 -
 mnuFileSave|上書き保存(&S)|Ctrl+S
 mnuFileSaveAs|名前を付けて保存(&A)...|
 mnuFileSaveIn|文字コードを指定して保存(&E)|
  mnuFileSaveInShiftJis|Shift_JIS(&S)|
  mnuFileSaveInEucJp|EUC-JP(&E)|
  mnuFileSaveInJis|JIS(&J)|
  mnuFileSaveInUtf8|UTF-8(&U)|
  mnuFileSaveInUtf8Bom|UTF-8 (BOM)(&M)|
  mnuFileSaveInUtf16LE|UTF-16LE(&L)|
  mnuFileSaveInUtf16LENoBom|UTF-16LE (BOMなし)(&1)|
  mnuFileSaveInUtf16BE|UTF-16BE(&B)|
  mnuFileSaveInUtf16BENoBom|UTF-16BE (BOMなし)(&2)|
 FileMizuhane|Mizuhaneファイルとして保存(&Y)|
 FileUnload|閉じる(&U)|
 -
 mnuPageStyle|印刷設定(&T)...|
 mnuFilePreview|印刷プレビュー(&V)|
 -
 mnuFilePrint|印刷(&P)|
 -
 mnuEnd|終了(&X)|
Edit|編集(E)|
 EditUndo|元に戻す(&U)|
 EditRedo|やり直し(&Y)|Ctrl+Y
 -
 Editcut|切り取り(&T)|Ctrl+X
 EditCopy|コピー(&C)|Ctrl+C
 EditPaste|貼り付け(&P)|Ctrl+V
 EditDelete|削除(&D)|
 -
 Editall|すべて選択(&A)|
 EditSTA|タイムスタンプ(&T)|
 -
 EditFind|検索(&F)|Ctrl+F
 EditReprace|置換(&R)|Ctrl+R
 -
 Edithenkan|文字列強制変換(&S)|
  Edithiragana|アイウ→あいう(&H)|
  Editkatakana|あいう→アイウ(&K)|
  EditBigfont|abc→ABC(&B)|
  EditSmallfont|ABC→abc(&S)|
  EditorZenkaku|全角変換(&Z)|
  EditorHankaku|半角変換(&H)|
editor|エディタ'(&M)|
 editorDiary|日記(&D)|
  EditorFace|顔文字(&F)|
   EditorFacePlus|顔文字の挿入(&F)|
  EditorTenki|お天気(&O)|
   EditorSun|晴れ(&S)|
   EditorCloud|曇り(&C)|
   EditorRain|雨(&R)|
   EditorSunorCloud|晴れのち曇り(&S/C)|
   EditorSunorRain|晴れのち雨(&S/R)|
   EditorCloudorRain|曇りのち雨(&C/R)|
   -
   Usertenki|ユーザー定義(&U)|
  EditorPlus|タイムスタンプ(&S)|
   EditorDay|日付(&D)|
   EditorTime|時刻&T)|
   -
   EditorDayTime|日付と時刻(&D/T)|
  editorDiaryWizard|日記の作成(&D)|
 -
 EditorTool|ツール(&T)|
  EditorReadme|README作成支援(&R)|
Tanbun|短文登録(&T)|
 TanbunTouroku|短文を登録する(&U)|
 -TanbunLine
 T1|なし|F1
 T2|なし|F2
 T3|なし|F3
 T4|なし|F4
 T5|なし|F5
 T6|なし|F6
 T7|なし|F7
 T8|なし|F8
 T9|なし|F9
 T10|なし|F11
Option|オプション(&O)|
 OptionToolbar|ツールバーの表示(&T)|
Window|ウィンドウ(&W)|
 WindowCascade|重ねて表示(&C)|
 WindowHorizontal|上下に表示(&H)|
 WindowVertical|左右に表示(&V)|
 WindowArrangeIcon|アイコンの整列(&I)|
Help|ヘルプ(&H)|
 HelpVersion|バージョン情報(&V)|
 GoToHomepage|作者のホームページへ(&H)|
)";

// Same form as kMenuBar. The third field is empty throughout, which asserts that no action of the
// popup carries a shortcut, even where its twin in the bar does: H has none, Editcut has Ctrl+X.
// In Qt a key held by two actions of one window can become ambiguous and trigger neither.
const char *const kPopup = R"(F|元に戻す(&U)|
G|やり直し(&Y)|
-
H|切り取り(&T)|
i|コピー(&C)|
j|貼り付け(&P)|
Delete|削除(&D)|
-
ALL|すべて選択(&A)|
STA|タイムスタンプ(&T)|
-
K|検索(&F)|
L|置換(&R)|
-
FileMenu|ファイル(&F)|
 B|新規作成(&N)|
 C|ファイルを開く(&O)|
 ReopenFile|文字コードを指定して開き直す(&R)|
  ReopenFileShiftJis|Shift_JIS(&S)|
  ReopenFileEucJp|EUC-JP(&E)|
  ReopenFileJis|JIS(&J)|
  ReopenFileUtf8|UTF-8(&U)|
  ReopenFileUtf16LE|UTF-16LE(&L)|
  ReopenFileUtf16BE|UTF-16BE(&B)|
 -
 D|上書き保存(&S)|
 SaveAs|名前を付けて保存(&A)|
 SaveIn|文字コードを指定して保存(&E)|
  SaveInShiftJis|Shift_JIS(&S)|
  SaveInEucJp|EUC-JP(&E)|
  SaveInJis|JIS(&J)|
  SaveInUtf8|UTF-8(&U)|
  SaveInUtf8Bom|UTF-8 (BOM)(&M)|
  SaveInUtf16LE|UTF-16LE(&L)|
  SaveInUtf16LENoBom|UTF-16LE (BOMなし)(&1)|
  SaveInUtf16BE|UTF-16BE(&B)|
  SaveInUtf16BENoBom|UTF-16BE (BOMなし)(&2)|
 mizuhane|Mizuhane専用ファイルとして保存(&Y)|
 UnloadFile|閉じる(&U)|
 -
 Preview|印刷プレビュー(&V)|
 -
 Exit|Mizuhaneの終了(&X)|
-
RightWindow|ウィンドウ&W)|
 Cascade|重ねて表示(&C)|
 horizontal|上下に表示(&H)|
 Vertical|左右に表示(&V)|
 ArrangeIcon|アイコンの整列(&I)|
-
Edi|エディタ(&E)|
 Plus|ツール(&T)|
  README|README作成支援(&R)|
 Diary|日記|
  FC|顔文字(F)|
   Face|顔文字の挿入(&F)|
  Tenki|お天気(&T)|
   Hare|晴れ(&S)|
   Kumori|曇り(&C)|
   Ame|雨(&R)|
   SunorCloud|晴れのち曇り(&S/C)|
   SunorRain|晴れのち雨(&S/R)|
   CloudorRain|曇りのち雨(&C/R)|
   UserTeigi|ユーザー定義(&U)|
  timeStump|タイムスタンプ(&S)|
   Day|日付(&D)|
   time|時刻(&T)|
   TimeandDate|日付と時刻(&D＆T)|
  DiaryWiz|日記の作成(&D)|
-
短文|短文登録(&T)|
 Touroku|短文を登録する(&U)|
 -Line100
 MT1|なし|
 MT2|なし|
 MT3|なし|
 MT4|なし|
 MT5|なし|
 MT6|なし|
 MT7|なし|
 MT8|なし|
 MT9|なし|
 MT10|なし|
-
M|文字列強制変換(&S)|
 n|アイウ→あいう&H)|
 O|あいう→アイウ(&K)|
 P|abc→ABC&B)|
 q|ABC→abc(&S)|
 Zenkaku|全角変換(&Z)|
 Hankaku|半角変換(&H)|
)";

// Appends to lines depth first, so the entries of a submenu stand directly under their parent, one
// space further in. At depth 1 the action mnuFileNew becomes " mnuFileNew|新規作成(&N)|Ctrl+N".
void describe(const QList<QAction *> &actions, int depth, QStringList &lines)
{
    for (const QAction *action : actions) {
        const QString indent(depth, QLatin1Char(' '));
        // A separator is written without the "|" fields: "-" alone when it has no name,
        // "-TanbunLine" when it has one.
        if (action->isSeparator()) {
            lines << indent + QLatin1Char('-') + action->objectName();
            continue;
        }
        // The text is taken with its "&" and its dots, so a changed access key fails too.
        // PortableText keeps "Ctrl+N" the same in every language; an action without a shortcut
        // gives an empty string and its line ends in "|".
        lines << indent + action->objectName() + QLatin1Char('|') + action->text() + QLatin1Char('|')
                     + action->shortcut().toString(QKeySequence::PortableText);
        // An action without a submenu returns null here and ends the descent. A submenu without
        // entries adds no line below its own.
        if (action->menu())
            describe(action->menu()->actions(), depth + 1, lines);
    }
}

// The tables end with a line break, which would leave one empty string at the end of the list;
// skipping empty parts drops it, or the comparison would be one entry too long. The text is
// decoded as UTF-8 for its Japanese captions.
QStringList lines(const char *table)
{
    return QString::fromUtf8(table).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
}

class TestMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuBarIsTheDocumentedTree()
    {
        FrameFixture f;
        QStringList built;
        // The walk starts at the titles of the bar, which therefore stand in the table without
        // indent.
        describe(f.frame.menuBar()->actions(), 0, built);
        QCOMPARE(built, lines(kMenuBar));
    }

    void popupIsTheDocumentedTree()
    {
        FrameFixture f;
        QStringList built;
        describe(f.frame.popupMenu()->actions(), 0, built);
        QCOMPARE(built, lines(kPopup));
        // The popup's own action is not among its entries, so describe() does not see it and its
        // name is checked apart.
        QCOMPARE(f.frame.popupMenu()->menuAction()->objectName(), QStringLiteral("a"));
    }

    void toolbarEntriesInOrder()
    {
        FrameFixture f;
        // A button is given as name and tooltip, a separator as "-" whatever its name.
        const char *const expected[] = {
            "-", "btnNew|新規作成", "btnOpen|ファイルを開く", "btnSave|上書き保存", "-", "btnPrint|印刷", "-",
            "btnCut|切り取り", "btnCopy|コピー", "btnPaste|張り付け", "-", "btnUndo|元に戻す",
            "btnRedo|やり直し", "btnFind|検索", "-", "btnTime|時刻の挿入", "btnDay|日付の挿入", "-",
            "btnSun|今日の天気(晴れ）", "btnCloud|今日の天気(曇り)", "btnRain|今日の天気(雨)", "-",
            "btnVer|バージョン情報", "-"};
        // entry() counts from 1 and the array from 0: entry 2 is btnNew, held in expected[1]. The
        // bound must change together with the table.
        for (int index = 1; index <= 24; ++index) {
            const QAction *entry = f.frame.toolbar()->entry(index);
            // Ends the test on a missing entry before the lines below use the pointer.
            QVERIFY(entry);
            const QString shown = entry->isSeparator() ? QStringLiteral("-")
                                                       : entry->objectName() + QLatin1Char('|') + entry->toolTip();
            QCOMPARE(shown, QString::fromUtf8(expected[index - 1]));
        }
        // Nothing may follow the 24 entries of the table; the loop alone would not notice an extra
        // button at the end.
        QVERIFY(!f.frame.toolbar()->entry(25));
    }
};

QTEST_MAIN(TestMenus)
#include "test_menus.moc"
