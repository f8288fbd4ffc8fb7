#include "u_SaveNotes.h"

std::vector<std::string> TSaveNotes::Warnings(const std::string &fileName) const
{
    std::vector<std::string> warnings;
    if (!AccessLoss.Attributes.empty())
        warnings.push_back(AccessLossMessage(fileName, AccessLoss));
    return warnings;
}
