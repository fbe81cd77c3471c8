/*
 * Describes the menus, the toolbar and their command names as plain data; MenuBuilder makes the
 * widgets from it and frmMDI runs the commands. A row holds its own name apart from the command it
 * runs, so the bar, the popup and the encoding panel can offer the same command under different
 * names. The small helpers at the top build single rows, the functions after them build whole
 * menus, and MenuTree hands out the finished trees by value. Names are looked up as exact strings
 * elsewhere, so renaming a row or a command means changing its users too.
 */
#include "app/menutree.h"

#include "document/recentfiles.h"
#include "encoding/encodingchoice.h"

namespace {
using Kind = MenuNode::Kind;

// A menu-bar item runs the command of its own name.
MenuNode item(const QString &name, const QString &caption, const QKeySequence &key = {})
{
    // The name is used twice, as the row's own and as its command, so an item made here needs no
    // routing.
    return {Kind::Item, name, caption, name, key, {}};
}

// A popup item routes to a command named after a menu-bar item.
MenuNode routed(const QString &name, const QString &caption, const QString &command)
{
    // The key stays empty on purpose: Qt treats a key held by two active actions as ambiguous and
    // triggers neither, so the key belongs to the menu bar's item alone.
    return {Kind::Item, name, caption, command, {}, {}};
}

// A submenu has no command or key of its own; it is found by its name, as frmMDI does with
// mnuFile, FileMenu and Window.
MenuNode submenu(const QString &name, const QString &caption, QList<MenuNode> children)
{
    return {Kind::Submenu, name, caption, {}, {}, std::move(children)};
}

// The name is optional and left out for most lines; a named one, such as TanbunLine, can be told
// apart from the rest.
MenuNode separator(const QString &name = {})
{
    return {Kind::Separator, name, {}, {}, {}, {}};
}

// Makes the ten phrase rows for both menus. The bar passes T with keys and the popup MT without,
// yet T3 and MT3 run the same command, T3.
QList<MenuNode> phraseItems(const QString &prefix, bool withKeys)
{
    QList<MenuNode> items;
    // Slots count from 1, which the key sum relies on: slot 1 gives F1 + 1 - 1 = F1, slot 9 gives
    // F9, and slot 10 leaves the sum and takes F11.
    for (int slot = 1; slot <= 10; ++slot) {
        // F10 stays free; the tenth phrase sits on F11.
        const QKeySequence key = withKeys ? QKeySequence(slot < 10 ? Qt::Key_F1 + slot - 1 : Qt::Key_F11)
                                          : QKeySequence();
        // Every slot starts out with the same caption, なし; the tree knows nothing of the stored
        // phrases.
        items << MenuNode{Kind::Item, prefix + QString::number(slot), QStringLiteral("なし"),
                          MenuTree::phraseCommand(slot), key, {}};
    }
    return items;
}

// The encodings to reopen a document's file in, or to save it in, each item named
// prefix + the encoding's id and running the command of the menu bar's item.
MenuNode encodingSubmenu(const QString &name, const QString &caption, const QString &prefix,
                         const QString &commandPrefix, const QList<EncodingChoice> &choices)
{
    QList<MenuNode> items;
    // For a choice with the id X, the panel's item is named PanelReopenX and runs mnuFileReopenX.
    // In the bar both prefixes are equal, so there the name and the command are the same.
    for (const EncodingChoice &choice : choices)
        items << routed(prefix + choice.id, choice.caption, commandPrefix + choice.id);
    return submenu(name, caption, items);
}

// Used for the bar, the popup and the panel. Only the names vary; the caption, the list of
// encodings and the command prefix are fixed here, so the three menus cannot drift apart.
MenuNode reopenSubmenu(const QString &name, const QString &itemPrefix)
{
    return encodingSubmenu(name, QStringLiteral("文字コードを指定して開き直す(&R)"), itemPrefix,
                           QStringLiteral("mnuFileReopen"), EncodingChoices::reading());
}

// The counterpart for saving. It takes the writing list and not the reading one, so the two
// submenus need not offer the same encodings.
MenuNode saveInSubmenu(const QString &name, const QString &itemPrefix)
{
    return encodingSubmenu(name, QStringLiteral("文字コードを指定して保存(&E)"), itemPrefix,
                           QStringLiteral("mnuFileSaveIn"), EncodingChoices::writing());
}

// The files last opened or saved; Editor adds the path to each item's number and shows
// only the items that have a file.
MenuNode recentSubmenu()
{
    QList<MenuNode> items;
    // Numbers run from 1 to RecentFiles::Count inclusive, and all rows are made up front. The
    // caption is only the access number at this stage.
    for (int number = 1; number <= RecentFiles::Count; ++number)
        items << item(MenuTree::recentFileCommand(number), RecentFiles::accessNumber(number));
    return submenu(QStringLiteral("mnuFileRecent"), QStringLiteral("最近使ったファイル(&F)"), items);
}

// mnuFile is the name by which frmMDI finds this menu to refresh the reopen items as it opens. Of
// the commands here the frame itself registers mnuFileNew and mnuEnd.
MenuNode fileMenu()
{
    return submenu(QStringLiteral("mnuFile"), QStringLiteral("ファイル(&F)"), {
        item(QStringLiteral("mnuFileNew"), QStringLiteral("新規作成(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N)),
        item(QStringLiteral("mnuFileOpen"), QStringLiteral("ファイルを開く(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
        reopenSubmenu(QStringLiteral("mnuFileReopen"), QStringLiteral("mnuFileReopen")),
        recentSubmenu(),
        separator(),
        item(QStringLiteral("mnuFileSave"), QStringLiteral("上書き保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S)),
        item(QStringLiteral("mnuFileSaveAs"), QStringLiteral("名前を付けて保存(&A)...")),
        saveInSubmenu(QStringLiteral("mnuFileSaveIn"), QStringLiteral("mnuFileSaveIn")),
        item(QStringLiteral("FileMizuhane"), QStringLiteral("Mizuhaneファイルとして保存(&Y)")),
        item(QStringLiteral("FileUnload"), QStringLiteral("閉じる(&U)")),
        separator(),
        item(QStringLiteral("mnuPageStyle"), QStringLiteral("印刷設定(&T)...")),
        item(QStringLiteral("mnuFilePreview"), QStringLiteral("印刷プレビュー(&V)")),
        separator(),
        item(QStringLiteral("mnuFilePrint"), QStringLiteral("印刷(&P)")),
        separator(),
        item(QStringLiteral("mnuEnd"), QStringLiteral("終了(&X)")),
    });
}

// frmMDI watches the keys of the items directly in this menu and refreshes their state before a
// shortcut acts, so a key added at this level is covered as well, while one added inside
// Edithenkan is not. The spelling of the names counts: Editcut, EditCopy, EditPaste and EditRedo
// are looked up there to receive a second key.
MenuNode editMenu()
{
    return submenu(QStringLiteral("Edit"), QStringLiteral("編集(E)"), {
        item(QStringLiteral("EditUndo"), QStringLiteral("元に戻す(&U)")),
        item(QStringLiteral("EditRedo"), QStringLiteral("やり直し(&Y)"), QKeySequence(Qt::CTRL | Qt::Key_Y)),
        separator(),
        item(QStringLiteral("Editcut"), QStringLiteral("切り取り(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X)),
        item(QStringLiteral("EditCopy"), QStringLiteral("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C)),
        item(QStringLiteral("EditPaste"), QStringLiteral("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V)),
        item(QStringLiteral("EditDelete"), QStringLiteral("削除(&D)")),
        separator(),
        item(QStringLiteral("Editall"), QStringLiteral("すべて選択(&A)")),
        item(QStringLiteral("EditSTA"), QStringLiteral("タイムスタンプ(&T)")),
        separator(),
        item(QStringLiteral("EditFind"), QStringLiteral("検索(&F)"), QKeySequence(Qt::CTRL | Qt::Key_F)),
        item(QStringLiteral("EditReprace"), QStringLiteral("置換(&R)"), QKeySequence(Qt::CTRL | Qt::Key_R)),
        separator(),
        submenu(QStringLiteral("Edithenkan"), QStringLiteral("文字列強制変換(&S)"), {
            item(QStringLiteral("Edithiragana"), QStringLiteral("アイウ→あいう(&H)")),
            item(QStringLiteral("Editkatakana"), QStringLiteral("あいう→アイウ(&K)")),
            item(QStringLiteral("EditBigfont"), QStringLiteral("abc→ABC(&B)")),
            item(QStringLiteral("EditSmallfont"), QStringLiteral("ABC→abc(&S)")),
            item(QStringLiteral("EditorZenkaku"), QStringLiteral("全角変換(&Z)")),
            item(QStringLiteral("EditorHankaku"), QStringLiteral("半角変換(&H)")),
        }),
    });
}

// Several of these commands have more than one way in: the toolbar's btnSun, btnCloud, btnRain,
// btnTime and btnDay run EditorSun, EditorCloud, EditorRain, EditorTime and EditorDay, and the
// popup has rows of its own for them. Renaming one here means changing both of those tables.
MenuNode editorMenu()
{
    return submenu(QStringLiteral("editor"), QStringLiteral("エディタ'(&M)"), {
        submenu(QStringLiteral("editorDiary"), QStringLiteral("日記(&D)"), {
            submenu(QStringLiteral("EditorFace"), QStringLiteral("顔文字(&F)"), {
                item(QStringLiteral("EditorFacePlus"), QStringLiteral("顔文字の挿入(&F)")),
            }),
            submenu(QStringLiteral("EditorTenki"), QStringLiteral("お天気(&O)"), {
                item(QStringLiteral("EditorSun"), QStringLiteral("晴れ(&S)")),
                item(QStringLiteral("EditorCloud"), QStringLiteral("曇り(&C)")),
                item(QStringLiteral("EditorRain"), QStringLiteral("雨(&R)")),
                item(QStringLiteral("EditorSunorCloud"), QStringLiteral("晴れのち曇り(&S/C)")),
                item(QStringLiteral("EditorSunorRain"), QStringLiteral("晴れのち雨(&S/R)")),
                item(QStringLiteral("EditorCloudorRain"), QStringLiteral("曇りのち雨(&C/R)")),
                separator(),
                item(QStringLiteral("Usertenki"), QStringLiteral("ユーザー定義(&U)")),
            }),
            submenu(QStringLiteral("EditorPlus"), QStringLiteral("タイムスタンプ(&S)"), {
                item(QStringLiteral("EditorDay"), QStringLiteral("日付(&D)")),
                item(QStringLiteral("EditorTime"), QStringLiteral("時刻&T)")),
                separator(),
                item(QStringLiteral("EditorDayTime"), QStringLiteral("日付と時刻(&D/T)")),
            }),
            item(QStringLiteral("editorDiaryWizard"), QStringLiteral("日記の作成(&D)")),
        }),
        separator(),
        submenu(QStringLiteral("EditorTool"), QStringLiteral("ツール(&T)"), {
            item(QStringLiteral("EditorReadme"), QStringLiteral("README作成支援(&R)")),
        }),
    });
}

MenuNode tanbunMenu()
{
    // The fixed rows come first and the generated ones are appended, as a generated list cannot be
    // written inside the braces. The result is 12 rows: the registering item, the line and ten
    // phrases.
    QList<MenuNode> children{item(QStringLiteral("TanbunTouroku"), QStringLiteral("短文を登録する(&U)")),
                             separator(QStringLiteral("TanbunLine"))};
    // With the prefix T the row names equal the phrase commands, T1 to T10. This is the one menu
    // that gives the phrases their function keys.
    children << phraseItems(QStringLiteral("T"), true);
    return submenu(QStringLiteral("Tanbun"), QStringLiteral("短文登録(&T)"), children);
}

// Only the fixed part of the menu. frmMDI::fillWindowMenu adds a separator and the open documents
// below these four rows each time the menu opens.
MenuNode windowMenu()
{
    return submenu(QStringLiteral("Window"), QStringLiteral("ウィンドウ(&W)"), {
        item(QStringLiteral("WindowCascade"), QStringLiteral("重ねて表示(&C)")),
        item(QStringLiteral("WindowHorizontal"), QStringLiteral("上下に表示(&H)")),
        item(QStringLiteral("WindowVertical"), QStringLiteral("左右に表示(&V)")),
        item(QStringLiteral("WindowArrangeIcon"), QStringLiteral("アイコンの整列(&I)")),
    });
}
}

namespace MenuTree {

// The one place that spells a phrase command; phraseSlot reads it back, so the two must change
// together. Slot 10 gives T10.
QString phraseCommand(int slot)
{
    return QStringLiteral("T") + QString::number(slot);
}

// The number is appended to the name of the submenu itself, so 3 gives mnuFileRecent3. The range
// is not checked here.
QString recentFileCommand(int number)
{
    return QStringLiteral("mnuFileRecent") + QString::number(number);
}

// Gives the slot of a phrase command, or 0 for any other command; 0 is free for this because slots
// start at 1.
int phraseSlot(const QString &command)
{
    // The case counts, and the popup's row names do not pass: MT3 starts with M and gives 0. It is
    // the command T3 that belongs here, not the name of the row.
    if (!command.startsWith(u'T'))
        return 0;
    bool ok = false;
    // The first letter alone is not enough, as TanbunTouroku starts with T too. Its remainder is
    // no number, so ok turns false and the result is 0.
    const int slot = command.mid(1).toInt(&ok);
    // The range is tested after the conversion: T7 gives 7 and T10 gives 10, while T0 and T11 are
    // numbers but give 0.
    return ok && slot >= 1 && slot <= 10 ? slot : 0;
}

// The first digit of each width becomes its access key in the menu, so the widths must differ in
// it. These give 4, 6, 8 and 1; adding 120 would use 1 a second time.
QList<int> wrapColumnChoices()
{
    return {40, 60, 80, 100};
}

// 0 stands for wrapping at the window's width, so OptionWrapColumns0 and OptionWrapColumns80
// belong to one family of commands, told apart by the number at the end.
QString wrapColumnsCommand(int columns)
{
    return QStringLiteral("OptionWrapColumns") + QString::number(columns);
}

// Where lines wrap: at the window's width, or at a number of half-width columns.
static QList<MenuNode> wrapColumnItems()
{
    // The window's width comes first, with the column count 0 in its command; the fixed widths and
    // the free choice follow, six rows in all.
    QList<MenuNode> items{routed(QStringLiteral("OptionWrapWindow"), QStringLiteral("ウィンドウの幅(&W)"),
                                 wrapColumnsCommand(0))};
    for (const int columns : wrapColumnChoices()) {
        const QString key = QString::number(columns).left(1);
        // The row's name and its command differ: 80 makes a row named OptionWrap80 with the
        // caption 80 桁(&8), which runs OptionWrapColumns80.
        items << routed(QStringLiteral("OptionWrap%1").arg(columns), QStringLiteral("%1 桁(&%2)").arg(columns).arg(key),
                        wrapColumnsCommand(columns));
    }
    // Unlike the rows above, this one runs a command of its own name, since the number of columns
    // is not known yet.
    items << item(QStringLiteral("OptionWrapOther"), QStringLiteral("桁数を指定(&O)..."));
    return items;
}

// The seven menus in the order they take on the bar. Rows carry no checked state: the mark of
// OptionToolbar is set in frmMDI::buildMenus after the actions exist. The tree is built anew at
// each call, so changing a returned copy affects nothing else.
QList<MenuNode> menuBar()
{
    return {
        fileMenu(),
        editMenu(),
        editorMenu(),
        tanbunMenu(),
        submenu(QStringLiteral("Option"), QStringLiteral("オプション(&O)"), {
            item(QStringLiteral("OptionToolbar"), QStringLiteral("ツールバーの表示(&T)")),
            separator(),
            item(QStringLiteral("OptionWrap"), QStringLiteral("折り返し(&W)")),
            submenu(QStringLiteral("OptionWrapColumns"), QStringLiteral("折り返し桁数(&C)"), wrapColumnItems()),
            item(QStringLiteral("OptionLineNumbers"), QStringLiteral("行番号(&L)")),
            item(QStringLiteral("OptionPageCount"), QStringLiteral("原稿用紙の枚数(&G)")),
        }),
        windowMenu(),
        submenu(QStringLiteral("Help"), QStringLiteral("ヘルプ(&H)"), {
            item(QStringLiteral("HelpVersion"), QStringLiteral("バージョン情報(&V)")),
            item(QStringLiteral("GoToHomepage"), QStringLiteral("作者のホームページへ(&H)")),
        }),
    };
}

// The context menu of the text, as one node whose children are the visible rows. Its rows have no
// keys. Their names must differ from those of the bar and the panel, because MenuBuilder finds all
// actions through one table of names; the command in the last argument is what ties a row to its
// counterpart.
MenuNode popup()
{
    QList<MenuNode> tanbun{routed(QStringLiteral("Touroku"), QStringLiteral("短文を登録する(&U)"),
                                  QStringLiteral("TanbunTouroku")),
                           separator(QStringLiteral("Line100"))};
    // No keys here, since the bar's phrase items already hold F1 to F9 and F11. MT10 still runs
    // T10, through the command and not through its name.
    tanbun << phraseItems(QStringLiteral("MT"), false);
    // The root's name and caption do not matter to the user, as frmMDI opens this menu directly at
    // a point. The name FileMenu further down does matter: frmMDI looks it up to refresh the
    // reopen items.
    return submenu(QStringLiteral("a"), QStringLiteral("a"), {
        routed(QStringLiteral("F"), QStringLiteral("元に戻す(&U)"), QStringLiteral("EditUndo")),
        routed(QStringLiteral("G"), QStringLiteral("やり直し(&Y)"), QStringLiteral("EditRedo")),
        separator(),
        routed(QStringLiteral("H"), QStringLiteral("切り取り(&T)"), QStringLiteral("Editcut")),
        routed(QStringLiteral("i"), QStringLiteral("コピー(&C)"), QStringLiteral("EditCopy")),
        routed(QStringLiteral("j"), QStringLiteral("貼り付け(&P)"), QStringLiteral("EditPaste")),
        routed(QStringLiteral("Delete"), QStringLiteral("削除(&D)"), QStringLiteral("EditDelete")),
        separator(),
        routed(QStringLiteral("ALL"), QStringLiteral("すべて選択(&A)"), QStringLiteral("Editall")),
        routed(QStringLiteral("STA"), QStringLiteral("タイムスタンプ(&T)"), QStringLiteral("EditSTA")),
        separator(),
        routed(QStringLiteral("K"), QStringLiteral("検索(&F)"), QStringLiteral("EditFind")),
        routed(QStringLiteral("L"), QStringLiteral("置換(&R)"), QStringLiteral("EditReprace")),
        separator(),
        submenu(QStringLiteral("FileMenu"), QStringLiteral("ファイル(&F)"), {
            routed(QStringLiteral("B"), QStringLiteral("新規作成(&N)"), QStringLiteral("mnuFileNew")),
            routed(QStringLiteral("C"), QStringLiteral("ファイルを開く(&O)"), QStringLiteral("mnuFileOpen")),
            reopenSubmenu(QStringLiteral("ReopenFile"), QStringLiteral("ReopenFile")),
            separator(),
            routed(QStringLiteral("D"), QStringLiteral("上書き保存(&S)"), QStringLiteral("mnuFileSave")),
            routed(QStringLiteral("SaveAs"), QStringLiteral("名前を付けて保存(&A)"), QStringLiteral("mnuFileSaveAs")),
            saveInSubmenu(QStringLiteral("SaveIn"), QStringLiteral("SaveIn")),
            routed(QStringLiteral("mizuhane"), QStringLiteral("Mizuhane専用ファイルとして保存(&Y)"), QStringLiteral("FileMizuhane")),
            routed(QStringLiteral("UnloadFile"), QStringLiteral("閉じる(&U)"), QStringLiteral("FileUnload")),
            separator(),
            routed(QStringLiteral("Preview"), QStringLiteral("印刷プレビュー(&V)"), QStringLiteral("mnuFilePreview")),
            separator(),
            routed(QStringLiteral("Exit"), QStringLiteral("Mizuhaneの終了(&X)"), QStringLiteral("mnuEnd")),
        }),
        separator(),
        submenu(QStringLiteral("RightWindow"), QStringLiteral("ウィンドウ&W)"), {
            routed(QStringLiteral("Cascade"), QStringLiteral("重ねて表示(&C)"), QStringLiteral("WindowCascade")),
            routed(QStringLiteral("horizontal"), QStringLiteral("上下に表示(&H)"), QStringLiteral("WindowHorizontal")),
            routed(QStringLiteral("Vertical"), QStringLiteral("左右に表示(&V)"), QStringLiteral("WindowVertical")),
            routed(QStringLiteral("ArrangeIcon"), QStringLiteral("アイコンの整列(&I)"), QStringLiteral("WindowArrangeIcon")),
        }),
        separator(),
        submenu(QStringLiteral("Edi"), QStringLiteral("エディタ(&E)"), {
            submenu(QStringLiteral("Plus"), QStringLiteral("ツール(&T)"), {
                routed(QStringLiteral("README"), QStringLiteral("README作成支援(&R)"), QStringLiteral("EditorReadme")),
            }),
            submenu(QStringLiteral("Diary"), QStringLiteral("日記"), {
                submenu(QStringLiteral("FC"), QStringLiteral("顔文字(F)"), {
                    routed(QStringLiteral("Face"), QStringLiteral("顔文字の挿入(&F)"), QStringLiteral("EditorFacePlus")),
                }),
                submenu(QStringLiteral("Tenki"), QStringLiteral("お天気(&T)"), {
                    routed(QStringLiteral("Hare"), QStringLiteral("晴れ(&S)"), QStringLiteral("EditorSun")),
                    routed(QStringLiteral("Kumori"), QStringLiteral("曇り(&C)"), QStringLiteral("EditorCloud")),
                    routed(QStringLiteral("Ame"), QStringLiteral("雨(&R)"), QStringLiteral("EditorRain")),
                    routed(QStringLiteral("SunorCloud"), QStringLiteral("晴れのち曇り(&S/C)"), QStringLiteral("EditorSunorCloud")),
                    routed(QStringLiteral("SunorRain"), QStringLiteral("晴れのち雨(&S/R)"), QStringLiteral("EditorSunorRain")),
                    routed(QStringLiteral("CloudorRain"), QStringLiteral("曇りのち雨(&C/R)"), QStringLiteral("EditorCloudorRain")),
                    routed(QStringLiteral("UserTeigi"), QStringLiteral("ユーザー定義(&U)"), QStringLiteral("UserTeigi")),
                }),
                submenu(QStringLiteral("timeStump"), QStringLiteral("タイムスタンプ(&S)"), {
                    routed(QStringLiteral("Day"), QStringLiteral("日付(&D)"), QStringLiteral("EditorDay")),
                    routed(QStringLiteral("time"), QStringLiteral("時刻(&T)"), QStringLiteral("EditorTime")),
                    routed(QStringLiteral("TimeandDate"), QStringLiteral("日付と時刻(&D＆T)"), QStringLiteral("EditorDayTime")),
                }),
                routed(QStringLiteral("DiaryWiz"), QStringLiteral("日記の作成(&D)"), QStringLiteral("editorDiaryWizard")),
            }),
        }),
        separator(),
        submenu(QStringLiteral("短文"), QStringLiteral("短文登録(&T)"), tanbun),
        separator(),
        submenu(QStringLiteral("M"), QStringLiteral("文字列強制変換(&S)"), {
            routed(QStringLiteral("n"), QStringLiteral("アイウ→あいう&H)"), QStringLiteral("Edithiragana")),
            routed(QStringLiteral("O"), QStringLiteral("あいう→アイウ(&K)"), QStringLiteral("Editkatakana")),
            routed(QStringLiteral("P"), QStringLiteral("abc→ABC&B)"), QStringLiteral("EditBigfont")),
            routed(QStringLiteral("q"), QStringLiteral("ABC→abc(&S)"), QStringLiteral("EditSmallfont")),
            routed(QStringLiteral("Zenkaku"), QStringLiteral("全角変換(&Z)"), QStringLiteral("EditorZenkaku")),
            routed(QStringLiteral("Hankaku"), QStringLiteral("半角変換(&H)"), QStringLiteral("EditorHankaku")),
        }),
    });
}

// The menu that opens above the encoding panel. Its rows have names of their own, beginning with
// PanelReopen and PanelSaveIn, but run the same mnuFileReopen and mnuFileSaveIn commands as the
// file menu, so no further command has to be registered for it.
MenuNode encodingPanel()
{
    return submenu(QStringLiteral("PanelEncodingChoices"), QStringLiteral("文字コード(&E)"), {
        reopenSubmenu(QStringLiteral("PanelReopen"), QStringLiteral("PanelReopen")),
        saveInSubmenu(QStringLiteral("PanelSaveIn"), QStringLiteral("PanelSaveIn")),
    });
}

// The toolbar from left to right, as key, tooltip-like text and kind only; what a button runs is
// kept apart in toolbarCommands. A new button needs an entry in both.
QList<ToolbarEntry> toolbar()
{
    using K = ToolbarEntry::Kind;
    // One value copied into each place where the row is divided; it has neither key nor text, so
    // it can never match a route.
    const ToolbarEntry sep{K::Separator, {}, {}};
    // Each of the 15 Button entries has a pair in toolbarCommands. btnRedo is of the kind Gap and
    // has none, though it keeps its key, its text and its place after btnUndo.
    return {
        sep,
        {K::Button, QStringLiteral("btnNew"), QStringLiteral("新規作成")},
        {K::Button, QStringLiteral("btnOpen"), QStringLiteral("ファイルを開く")},
        {K::Button, QStringLiteral("btnSave"), QStringLiteral("上書き保存")},
        sep,
        {K::Button, QStringLiteral("btnPrint"), QStringLiteral("印刷")},
        sep,
        {K::Button, QStringLiteral("btnCut"), QStringLiteral("切り取り")},
        {K::Button, QStringLiteral("btnCopy"), QStringLiteral("コピー")},
        {K::Button, QStringLiteral("btnPaste"), QStringLiteral("張り付け")},
        sep,
        {K::Button, QStringLiteral("btnUndo"), QStringLiteral("元に戻す")},
        {K::Gap, QStringLiteral("btnRedo"), QStringLiteral("やり直し")},
        {K::Button, QStringLiteral("btnFind"), QStringLiteral("検索")},
        sep,
        {K::Button, QStringLiteral("btnTime"), QStringLiteral("時刻の挿入")},
        {K::Button, QStringLiteral("btnDay"), QStringLiteral("日付の挿入")},
        sep,
        {K::Button, QStringLiteral("btnSun"), QStringLiteral("今日の天気(晴れ）")},
        {K::Button, QStringLiteral("btnCloud"), QStringLiteral("今日の天気(曇り)")},
        {K::Button, QStringLiteral("btnRain"), QStringLiteral("今日の天気(雨)")},
        sep,
        {K::Button, QStringLiteral("btnVer"), QStringLiteral("バージョン情報")},
        sep,
    };
}

// Pairs of a button's key and the command it runs. The commands are those of the menu bar's items,
// so a button and its menu item end in the same code.
QList<std::pair<QString, QString>> toolbarCommands()
{
    // frmMDI::runToolbarButton takes the first pair whose key is equal, case included. As no key
    // occurs twice, the order of the rows has no effect, and btnUndo may stand last.
    return {
        {QStringLiteral("btnNew"), QStringLiteral("mnuFileNew")},
        {QStringLiteral("btnOpen"), QStringLiteral("mnuFileOpen")},
        {QStringLiteral("btnSave"), QStringLiteral("mnuFileSave")},
        {QStringLiteral("btnPrint"), QStringLiteral("mnuFilePrint")},
        {QStringLiteral("btnCut"), QStringLiteral("Editcut")},
        {QStringLiteral("btnCopy"), QStringLiteral("EditCopy")},
        {QStringLiteral("btnPaste"), QStringLiteral("EditPaste")},
        {QStringLiteral("btnFind"), QStringLiteral("EditFind")},
        {QStringLiteral("btnTime"), QStringLiteral("EditorTime")},
        {QStringLiteral("btnDay"), QStringLiteral("EditorDay")},
        {QStringLiteral("btnSun"), QStringLiteral("EditorSun")},
        {QStringLiteral("btnCloud"), QStringLiteral("EditorCloud")},
        {QStringLiteral("btnRain"), QStringLiteral("EditorRain")},
        {QStringLiteral("btnVer"), QStringLiteral("HelpVersion")},
        {QStringLiteral("btnUndo"), QStringLiteral("EditUndo")},
    };
}

}
