#include "u_UserNames.h"

#include "u_BwStringfunc.h"
#include "u_Translated.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {
// Looks up an entry with a reentrant call; a group of many members may need
// more room than the system suggests.
template <typename TEntry, typename TLookup>
const TEntry *LookUp(TEntry &entry, std::vector<char> &buffer, TLookup lookup)
{
    for (size_t size = 16384; size <= (1u << 24); size *= 4) {
        buffer.resize(size);
        TEntry *found = nullptr;
        const int error = lookup(&entry, buffer.data(), buffer.size(), &found);
        if (error != ERANGE)
            return error == 0 ? found : nullptr;
    }
    return nullptr;
}
} // namespace

std::string UserText(uid_t user)
{
    passwd entry{};
    std::vector<char> buffer;
    const passwd *found = LookUp(entry, buffer, [user](passwd *into, char *room, size_t size, passwd **result) {
        return getpwuid_r(user, into, room, size, result);
    });
    return Format(Translated("TUserNames", "user %s"),
                  {found != nullptr ? std::string(found->pw_name) : std::to_string(user)});
}

std::string GroupText(gid_t group)
{
    struct group entry {};
    std::vector<char> buffer;
    const struct group *found =
        LookUp(entry, buffer, [group](struct group *into, char *room, size_t size, struct group **result) {
            return getgrgid_r(group, into, room, size, result);
        });
    return Format(Translated("TUserNames", "group %s"),
                  {found != nullptr ? std::string(found->gr_name) : std::to_string(group)});
}
