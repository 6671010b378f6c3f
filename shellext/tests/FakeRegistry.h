// An in-memory registry with the rules the registration relies on: key names compare without
// case, creating a key creates the keys above it, a key with subkeys cannot be deleted, and a
// root can be made read-only (HKEY_LOCAL_MACHINE for a user without administrator rights).
#pragma once

#include "shellext/Registration.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FakeRegistry : public shellext::RegistryAccess {
public:
    using Root = shellext::RegistryRoot;

    std::set<Root> readOnly;

    void AddKey(Root root, const std::u16string& key)
    {
        std::u16string path;
        for (const std::u16string& part : split(key)) {
            path += path.empty() ? part : u"\\" + part;
            keys_.try_emplace({root, fold(path)});
        }
    }

    bool SetString(Root root, const std::u16string& key, const std::u16string& valueName,
                   const std::u16string& data) override
    {
        if (readOnly.count(root))
            return false;
        AddKey(root, key);
        keys_[{root, fold(key)}][fold(valueName)] = data;
        return true;
    }

    bool DeleteKey(Root root, const std::u16string& key) override
    {
        const auto it = keys_.find({root, fold(key)});
        if (readOnly.count(root) || it == keys_.end())
            return false;
        const std::u16string prefix = fold(key) + u"\\";
        for (const auto& [k, values] : keys_)
            if (k.first == root && k.second.compare(0, prefix.size(), prefix) == 0)
                return false;
        keys_.erase(it);
        return true;
    }

    bool DeleteValue(Root root, const std::u16string& key, const std::u16string& valueName) override
    {
        const auto it = keys_.find({root, fold(key)});
        if (readOnly.count(root) || it == keys_.end())
            return false;
        return it->second.erase(fold(valueName)) > 0;
    }

    bool HasKey(Root root, const std::u16string& key) const { return keys_.count({root, fold(key)}) > 0; }

    // The value's data, or a marker text when the key or the value is missing.
    std::u16string Value(Root root, const std::u16string& key, const std::u16string& valueName = u"") const
    {
        const auto it = keys_.find({root, fold(key)});
        if (it == keys_.end())
            return u"<no key>";
        const auto v = it->second.find(fold(valueName));
        return v == it->second.end() ? u"<no value>" : v->second;
    }

    // Every key with every value, names folded, for comparing whole states.
    using State = std::map<std::pair<Root, std::u16string>, std::map<std::u16string, std::u16string>>;
    const State& Dump() const { return keys_; }

private:
    static std::u16string fold(const std::u16string& s)
    {
        std::u16string out = s;
        for (char16_t& c : out)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
        return out;
    }
    static std::vector<std::u16string> split(const std::u16string& key)
    {
        std::vector<std::u16string> parts;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= key.size(); ++i)
            if (i == key.size() || key[i] == u'\\') {
                parts.push_back(key.substr(start, i - start));
                start = i + 1;
            }
        return parts;
    }

    State keys_;
};
