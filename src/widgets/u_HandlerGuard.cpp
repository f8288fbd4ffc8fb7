/*
 * Calls the handler inside a try block and turns what it catches into a false result.
 */
#include "u_HandlerGuard.h"

#include "u_BwException.h"
#include "u_QtText.h"
#include "u_UserDialogs.h"

#include <exception>

bool RunGuarded(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const EAbort &) {
    } catch (const std::exception &error) {
        TUserDialogs::Current().ShowError(parent, MessageText(error.what()));
    }
    // Reached from both catch branches.
    return false;
}
