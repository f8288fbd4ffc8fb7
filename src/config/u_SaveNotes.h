#pragma once

#include "u_AccessAttributes.h"

#include <string>
#include <vector>

// What a save that succeeded could not do as the user would expect.
struct TSaveNotes {
    TAccessLoss AccessLoss;

    // What the user is told about the save of fileName, one message each;
    // none when it went as expected.
    std::vector<std::string> Warnings(const std::string &fileName) const;
};
