#include "u_SaveNotes.h"

#include "u_AccessAttributes.h"
#include "u_BwStringfunc.h"
#include "u_Translated.h"

std::vector<std::string> TSaveNotes::Warnings(const std::string &fileName) const
{
    std::vector<std::string> warnings;
    if (AccessLoss.Any())
        warnings.push_back(AccessLossMessage(fileName, AccessLoss));
    if (!FolderNotSynced.empty())
        warnings.push_back(Format(
            Translated("TSaveNotes", "The file %s has been written, but it may not be on disk for good yet: its "
                                     "folder could not be synced (%s). Until the system has written it out, a power "
                                     "cut could bring back the old content."),
            {fileName, FolderNotSynced}));
    if (!OwnerNotKept.empty())
        warnings.push_back(Format(
            Translated("TSaveNotes", "The file %s was saved as a new file of yours, open to you alone: its name no "
                                     "longer held the file that Kalmora opened, which belonged to %s, and only root "
                                     "may give a new file to another user or to a group one is not in. Give access "
                                     "back with chmod or setfacl where it is needed."),
            {fileName, OwnerNotKept}));
    if (ByteOrderMarkDropped)
        warnings.push_back(Format(
            Translated("TSaveNotes", "The file %s began with a byte-order mark (the bytes EF BB BF that some editors "
                                     "put at the start of a UTF-8 file). It has been written without it, so that "
                                     "the router's shell reads its first line as Kalmora does."),
            {fileName}));
    return warnings;
}
