// Any bytes load; saving, loading what was saved and saving again gives the
// same bytes, and every line reads back with the same name, value and comment.
#include "FuzzFiles.h"
#include "u_NorrikConfig.h"

#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TFuzzFile file("roundtrip.txt");
    file.Write(data, size);

    TNorrikConfig first;
    first.LoadFile(file.Path());
    first.SaveFile("");
    const std::string saved = file.Read();

    TNorrikConfig second;
    second.LoadFile(file.Path());
    second.SaveFile("");
    Require(file.Read() == saved);

    Require(first.LineCount() == second.LineCount());
    for (int32_t place = 0; place < first.LineCount(); ++place) {
        const TConfigLine *a = first.LineAt(place);
        const TConfigLine *b = second.LineAt(place);
        Require(a->Name() == b->Name() && a->Value() == b->Value() && a->Comment() == b->Comment());
        Require(a->Package() == b->Package());
    }
    return 0;
}
