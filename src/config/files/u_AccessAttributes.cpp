#include "u_AccessAttributes.h"

#include "u_BwStringfunc.h"
#include "u_Translated.h"

#include "u_UserNames.h"
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/xattr.h>

namespace {

// The attributes that grant or limit access, and how a message names them.
struct TAccessAttribute {
    std::string_view Name; // a whole name, or a namespace ending in "."
    const char *Text;
};
const TAccessAttribute AccessAttributes[] = {
    {"system.posix_acl_access", QT_TRANSLATE_NOOP("TAccessAttributes", "the access list")},
    {"system.nfs4_acl", QT_TRANSLATE_NOOP("TAccessAttributes", "the NFS access list")},
    {"security.", QT_TRANSLATE_NOOP("TAccessAttributes", "the security attribute")},
};

const TAccessAttribute *AccessAttribute(std::string_view name)
{
    for (const TAccessAttribute &attribute : AccessAttributes)
        if (attribute.Name.ends_with('.') ? name.starts_with(attribute.Name) : name == attribute.Name)
            return &attribute;
    return nullptr;
}

constexpr char PosixAccessList[] = "system.posix_acl_access";

// The names of a file's extended attributes; none, with errno set, when they
// cannot be listed. A file system without extended attributes has none.
std::optional<std::vector<std::string>> AttributeNames(int file)
{
    std::vector<char> names;
    for (;;) {
        const ssize_t size = flistxattr(file, nullptr, 0);
        if (size < 0 && errno == ENOTSUP)
            return std::vector<std::string>();
        if (size < 0)
            return std::nullopt;
        if (size == 0)
            return std::vector<std::string>();
        names.resize(static_cast<size_t>(size));
        const ssize_t got = flistxattr(file, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            break;
        }
        // The list grew in between: ask again.
        if (errno != ERANGE)
            return std::nullopt;
    }
    std::vector<std::string> result;
    for (size_t start = 0; start < names.size();) {
        const size_t length = strnlen(names.data() + start, names.size() - start);
        if (length > 0)
            result.emplace_back(names.data() + start, length);
        start += length + 1;
    }
    return result;
}

bool Holds(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The value of the file's attribute; false when it cannot be read.
bool ReadAttribute(int file, const std::string &name, std::string &value)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = fgetxattr(file, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = fgetxattr(file, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return true;
        }
        // The value grew in between: ask again.
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// Removes the attribute; false where it stays, not where there was none.
bool Remove(int file, const std::string &name)
{
    return fremovexattr(file, name.c_str()) == 0 || errno == ENODATA || errno == ENOTSUP;
}

void AddOnce(std::vector<std::string> &list, std::string item)
{
    if (!Holds(list, item))
        list.push_back(std::move(item));
}

// Who besides the owner may use a file of this status and POSIX access list
// (the kernel's form, version 2), as far as the list's mask lets them.
std::vector<std::string> WhoHasAccess(const struct stat &status, std::string_view accessList)
{
    enum : uint16_t { Owner = 0x01, User = 0x02, Group = 0x04, NamedGroup = 0x08, Mask = 0x10, Other = 0x20 };
    struct TEntry {
        uint16_t Tag;
        uint16_t Permissions;
        uint32_t Id;
    };
    std::vector<TEntry> entries;
    uint32_t version = 0;
    const bool wellFormed = accessList.size() >= sizeof version
                            && (accessList.size() - sizeof version) % sizeof(TEntry) == 0
                            && (std::memcpy(&version, accessList.data(), sizeof version), version == 2);
    for (size_t place = sizeof version; wellFormed && place < accessList.size(); place += sizeof(TEntry)) {
        TEntry entry{};
        std::memcpy(&entry, accessList.data() + place, sizeof entry);
        entries.push_back(entry);
    }
    if (entries.empty())
        entries = {{.Tag = Group, .Permissions = static_cast<uint16_t>((status.st_mode >> 3) & 7), .Id = 0},
                   {.Tag = Other, .Permissions = static_cast<uint16_t>(status.st_mode & 7), .Id = 0}};
    uint16_t mask = 7;
    for (const TEntry &entry : entries)
        if (entry.Tag == Mask)
            mask = entry.Permissions;
    std::vector<std::string> who;
    for (const TEntry &entry : entries) {
        const uint16_t effective = entry.Tag == Other ? entry.Permissions : entry.Permissions & mask;
        if ((effective & 7) == 0)
            continue;
        if (entry.Tag == User)
            AddOnce(who, UserText(entry.Id));
        else if (entry.Tag == Group)
            AddOnce(who, GroupText(status.st_gid));
        else if (entry.Tag == NamedGroup)
            AddOnce(who, GroupText(entry.Id));
        else if (entry.Tag == Other)
            AddOnce(who, Translated("TAccessAttributes", "all other users"));
    }
    return who;
}

std::string Listed(const std::vector<std::string> &items)
{
    std::string text;
    for (size_t place = 0; place < items.size(); ++place) {
        if (place > 0)
            text += place + 1 == items.size() ? Translated("TAccessAttributes", " and ") : std::string(", ");
        text += items[place];
    }
    return text;
}

} // namespace

TAccessLoss CopyAttributes(int from, const struct stat &original, int to)
{
    TAccessLoss loss;
    const std::optional<std::vector<std::string>> wanted = AttributeNames(from);
    if (!wanted)
        loss.Unreadable = std::strerror(errno);
    // Unlisted, the new file may still hold an access list from its folder's default.
    const std::vector<std::string> held = AttributeNames(to).value_or(std::vector<std::string>{PosixAccessList});
    for (const std::string &name : held)
        if (!(wanted && Holds(*wanted, name)) && !Remove(to, name) && AccessAttribute(name) != nullptr)
            loss.Attributes.push_back(name);
    std::string value;
    std::string accessList;
    for (const std::string &name : wanted.value_or(std::vector<std::string>())) {
        const bool read = ReadAttribute(from, name, value);
        if (read && name == PosixAccessList)
            accessList = value;
        if (!(read && fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0)
            && AccessAttribute(name) != nullptr)
            loss.Attributes.push_back(name);
    }
    if (!loss.Any())
        return loss;
    // Who had access, for the message, as far as the list can still be read.
    if (!wanted)
        ReadAttribute(from, PosixAccessList, accessList);
    // What access lists the new file has would widen or narrow the owner's alone.
    fremovexattr(to, PosixAccessList);
    loss.Who = WhoHasAccess(original, accessList);
    return loss;
}

std::string AccessLossMessage(const std::string &fileName, const TAccessLoss &loss)
{
    const std::string who = loss.Who.empty()
                                ? Translated("TAccessAttributes", "no one else had access before")
                                : Format(Translated("TAccessAttributes", "%s lost access"), {Listed(loss.Who)});
    if (!loss.Unreadable.empty())
        return Format(Translated("TAccessAttributes",
                                 "The file %s was saved, but the extended attributes of the old one could not be "
                                 "read (%s), so the new file could not be given its access list or security label. "
                                 "So that no one gains access by mistake, it is now open to its owner alone: %s. "
                                 "Give access back with setfacl or chmod where it is needed."),
                      {fileName, loss.Unreadable, who});
    std::vector<std::string> attributes;
    for (const std::string &name : loss.Attributes)
        attributes.push_back(Translated("TAccessAttributes", AccessAttribute(name)->Text) + " (" + name + ")");
    return Format(
        Translated("TAccessAttributes",
                   "The file %s was saved, but the new file could not be given %s of the old one. So that no one "
                   "gains access by mistake, it is now open to its owner alone: %s. Give access back with setfacl "
                   "or chmod where it is needed."),
        {fileName, Listed(attributes), who});
}
