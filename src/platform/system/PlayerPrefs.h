#pragma once

#include <string>

/// Small values that outlive a run, kept as "preferences.json" in the persistent data folder.
/// Each change is written at once. A key that holds another kind of value reads as the fallback.
namespace Kelvo::PlayerPrefs {

bool HasKey(const std::string& key);
std::string GetString(const std::string& key, const std::string& fallback = {});
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);

void SetString(const std::string& key, const std::string& value);
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void DeleteKey(const std::string& key);
void DeleteAll();

} // namespace Kelvo::PlayerPrefs
