/*
 * Swaps the current dialogs through TUserDialogs::Install, which takes over the new ones and hands
 * back those it replaces.
 */
#include "TScriptedDialogsScope.h"

TScriptedDialogsScope::TScriptedDialogsScope()
{
    auto scripted = std::make_unique<TScriptedDialogs>();
    // Noted before the move, which leaves scripted null.
    FScripted = scripted.get();
    FPrevious = TUserDialogs::Install(std::move(scripted));
}

TScriptedDialogsScope::~TScriptedDialogsScope()
{
    TUserDialogs::Install(std::move(FPrevious));
}

TScriptedDialogs &TScriptedDialogsScope::Dialogs() const
{
    return *FScripted;
}

TScriptedDialogs *TScriptedDialogsScope::operator->() const
{
    return FScripted;
}
