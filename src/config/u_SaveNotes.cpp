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
    return warnings;
}
