#include "u_BwDebug.h"

void TDumpWriter::OpenObject(const std::string &name, const std::string &className)
{
    BeginObject(name, className);
    ++Depth;
    NextName = "*unknown*";
}

void TDumpWriter::OpenObjectFor(const std::string &name, const TBwObject *object)
{
    OpenObject(name, object != nullptr ? object->ClassName() : "nil");
}

void TDumpWriter::CloseObject()
{
    --Depth;
    EndObject();
}

void TDumpWriter::SetNextName(const std::string &name)
{
    NextName = name;
}
