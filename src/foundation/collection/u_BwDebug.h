#pragma once

#include "u_BwClassUtils.h"

#include <cstdint>
#include <string>

// An abstract writer of nested name/value records, for debugging dumps.
class TDumpWriter {
public:
    virtual ~TDumpWriter() = default;

    virtual void BeginObject(const std::string &name, const std::string &className) = 0;
    virtual void EndObject() = 0;
    virtual void WriteValue(const std::string &name, const std::string &value) = 0;

    // BeginObject, one level deeper, and "*unknown*" as the next name.
    void OpenObject(const std::string &name, const std::string &className);
    // OpenObject with the object's class name, or "nil" for none.
    void OpenObjectFor(const std::string &name, const TBwObject *object);
    // One level up, then EndObject.
    void CloseObject();
    void SetNextName(const std::string &name);

    int32_t Depth = 0;
    std::string NextName;
};
