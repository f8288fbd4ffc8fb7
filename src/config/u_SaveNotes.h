#pragma once

#include "u_AccessLoss.h"

#include <string>
#include <vector>

// What a save that succeeded could not do as the user would expect.
struct TSaveNotes {
    TAccessLoss AccessLoss;
    // Why the folder could not be synced after the new file took the old
    // one's place; empty when it was. The new content is in place, but a
    // power cut could still undo the rename.
    std::string FolderNotSynced;
    // Where the name no longer held the file that was read and the new file
    // in its place could not be given that file's owner and group, those
    // ("user bob, group staff"); the new file is the writer's alone. Empty
    // when they were given.
    std::string OwnerNotKept;
    // The file began with a UTF-8 byte-order mark, which the save left out.
    bool ByteOrderMarkDropped = false;

    // What the user is told about the save of fileName, one message each;
    // none when it went as expected.
    std::vector<std::string> Warnings(const std::string &fileName) const;
};
