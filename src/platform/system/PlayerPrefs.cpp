/*
 * Keeps the preferences as one JSON object in memory and writes the whole of it to disk after each
 * change. All access goes through Values, which loads the file on first use and again whenever the
 * persistent data path has changed. Reads and writes that throw are logged by Guard, and the
 * values in memory stay in use.
 */
#include "platform/system/PlayerPrefs.h"

#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "platform/system/Application.h"
#include "platform/system/Debug.h"

namespace Kelvo::PlayerPrefs {
namespace {

struct Preferences {
    std::string Path;
    Json Values;
};

Json Read(const std::string& path) {
    Json values = Json::object();
    if (File::Exists(path)) {
        // Valid JSON that is not an object, such as an array, counts as damaged too, since the
        // keys need an object.
        const std::optional<Json> stored = TryParseJson(File::ReadAllText(path));
        if (stored && stored->is_object()) {
            values = *stored;
        } else {
            Debug::LogWarning(Format("The preferences in '{0}' are damaged, and start afresh.", path));
        }
    }
    return values;
}

Json& Values() {
    Preferences& preferences = Global<Preferences>();
    if (const std::string path = Application::GetPersistentDataPath() + "/preferences.json"; path != preferences.Path) {
        // The path is stored and the values emptied before the read, so that a read that throws
        // leaves an empty object and is not tried again at each access.
        preferences.Path = path;
        preferences.Values = Json::object();
        Debug::Guard([&] { preferences.Values = Read(path); });
    }
    return preferences.Values;
}

/// A preference that cannot be written still holds for this run.
void Save() {
    // Values comes first because it also brings Path up to date for the write below.
    const std::string text = WriteJson(Values(), JsonLayout::Indented);
    Debug::Guard([&] { File::WriteAtomically(Global<Preferences>().Path, text); });
}

template <class T>
T Get(const std::string& key, bool (Json::*isOfKind)() const noexcept, T fallback) {
    // The kind is tested before the conversion: after SetInt("a", 5), GetFloat("a", 1) finds an
    // integer and returns 1.
    const auto found = Values().find(key);
    return found != Values().end() && ((*found).*isOfKind)() ? found->template get<T>() : fallback;
}

void Set(const std::string& key, Json value) {
    Values()[key] = std::move(value);
    Save();
}

} // namespace

bool HasKey(const std::string& key) {
    return Values().contains(key);
}

std::string GetString(const std::string& key, const std::string& fallback) {
    return Get(key, &Json::is_string, fallback);
}

int GetInt(const std::string& key, int fallback) {
    return Get(key, &Json::is_number_integer, fallback);
}

float GetFloat(const std::string& key, float fallback) {
    return Get(key, &Json::is_number_float, fallback);
}

void SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void SetInt(const std::string& key, int value) {
    Set(key, value);
}

void SetFloat(const std::string& key, float value) {
    Set(key, static_cast<double>(value));
}

void DeleteKey(const std::string& key) {
    Values().erase(key);
    Save();
}

void DeleteAll() {
    Values().clear();
    Save();
}

} // namespace Kelvo::PlayerPrefs
