#pragma once

class QCoreApplication;

// Loads Qt's own Japanese translations, so that the dialogs Qt draws for us (message-box
// buttons, the file, print and page-setup dialogs) speak Japanese like the rest of the
// editor whatever the user's locale. False when they are not installed.
bool installJapaneseTranslations(QCoreApplication &app);
