#include "platform/system/CredentialStore.h"

#include "platform/system/Application.h"
#include "platform/system/Debug.h"

#include <libsecret/secret.h>

namespace Kelvo::CredentialStore {
namespace {

// Each data folder has secrets of its own, as it has preferences of its own.
const SecretSchema Schema = {"org.quintor.Credential",
                             SECRET_SCHEMA_NONE,
                             {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

struct Credentials {
    /// An entry without a value is known to be absent.
    std::map<std::string, std::optional<std::string>> Known;
    bool UsesKeyring = false;
};

/// Gives the keyring up for the rest of the run once it fails.
void WithKeyring(const std::function<void(const char* folder, GError** error)>& action) {
    bool& usesKeyring = Global<Credentials>().UsesKeyring;
    if (!usesKeyring) {
        return;
    }
    GError* error = nullptr;
    action(Application::GetPersistentDataPath().c_str(), &error);
    if (error) {
        usesKeyring = false;
        Debug::Log(
            Format("There is no keyring, so a sign-in lasts for this run only: {0}", std::string(error->message)));
        g_error_free(error);
    }
}

} // namespace

void UseKeyring() {
    Global<Credentials>().UsesKeyring = true;
}

std::optional<std::string> Get(const std::string& key) {
    const auto [entry, isNew] = Global<Credentials>().Known.try_emplace(key);
    if (isNew) {
        WithKeyring([&](const char* folder, GError** error) {
            if (gchar* secret = secret_password_lookup_sync(&Schema, nullptr, error, "folder", folder, "key",
                                                            key.c_str(), nullptr)) {
                entry->second = secret;
                secret_password_free(secret);
            }
        });
    }
    return entry->second;
}

void Set(const std::string& key, const std::string& secret) {
    Global<Credentials>().Known[key] = secret;
    WithKeyring([&](const char* folder, GError** error) {
        secret_password_store_sync(&Schema, SECRET_COLLECTION_DEFAULT, ("Quintor " + key).c_str(), secret.c_str(),
                                   nullptr, error, "folder", folder, "key", key.c_str(), nullptr);
    });
}

void Delete(const std::string& key) {
    Global<Credentials>().Known[key].reset();
    WithKeyring([&](const char* folder, GError** error) {
        secret_password_clear_sync(&Schema, nullptr, error, "folder", folder, "key", key.c_str(), nullptr);
    });
}

} // namespace Kelvo::CredentialStore
