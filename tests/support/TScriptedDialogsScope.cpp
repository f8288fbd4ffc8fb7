#include "TScriptedDialogsScope.h"

TScriptedDialogsScope::TScriptedDialogsScope()
{
    auto scripted = std::make_unique<TScriptedDialogs>();
    Scripted = scripted.get();
    Previous = TUserDialogs::Install(std::move(scripted));
}

TScriptedDialogsScope::~TScriptedDialogsScope()
{
    TUserDialogs::Install(std::move(Previous));
}

TScriptedDialogs &TScriptedDialogsScope::Dialogs() const
{
    return *Scripted;
}

TScriptedDialogs *TScriptedDialogsScope::operator->() const
{
    return Scripted;
}
