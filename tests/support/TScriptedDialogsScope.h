#pragma once

#include "TScriptedDialogs.h"

#include <memory>

// Puts fresh scripted dialogs in place for as long as it lives and the
// previous dialogs back afterwards, so no test sees another's answers.
class TScriptedDialogsScope {
public:
    TScriptedDialogsScope();
    ~TScriptedDialogsScope();
    TScriptedDialogsScope(const TScriptedDialogsScope &) = delete;
    TScriptedDialogsScope &operator=(const TScriptedDialogsScope &) = delete;

    TScriptedDialogs &Dialogs() const;
    TScriptedDialogs *operator->() const;

private:
    TScriptedDialogs *FScripted;
    std::unique_ptr<TUserDialogs> FPrevious;
};
