// A settings store in memory. A value marked unreadable stands for one the registry holds with
// the wrong type or size: the store reports it as missing.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "frame/config/SettingsStore.h"

class FakeSettingsStore : public SettingsStore {
public:
    bool ReadDword(const char* name, uint32_t* value) override
    {
        const auto found = values.find(name);
        if (found == values.end() || unreadable.count(name))
            return false;
        *value = found->second;
        return true;
    }
    void WriteDword(const char* name, uint32_t value) override { values[name] = value; }

    std::map<std::string, uint32_t> values;
    std::set<std::string> unreadable;
};
