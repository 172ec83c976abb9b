#include "platform/system/CredentialStore.h"

#include "platform/system/Application.h"
#include "platform/system/Debug.h"

#include <dlfcn.h>
#include <libsecret/secret.h>

namespace Kelvo::CredentialStore {
namespace {

/// The keyring's library, loaded when a run first uses the keyring: with the libraries it brings it costs every
/// start of the program milliseconds, and a headless run never touches the keyring.
struct KeyringLibrary {
    decltype(&secret_password_lookup_sync) Lookup = nullptr;
    decltype(&secret_password_store_sync) Store = nullptr;
    decltype(&secret_password_clear_sync) Clear = nullptr;
    decltype(&secret_password_free) FreePassword = nullptr;
    decltype(&g_error_free) FreeError = nullptr;
};

/// Null when the library cannot be loaded, which is a run without a keyring.
const KeyringLibrary* LoadKeyringLibrary() {
    void* handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        Debug::Log(Format("There is no keyring, so a sign-in lasts for this run only: {0}",
                          std::string(error ? error : "libsecret-1.so.0 cannot be loaded")));
        return nullptr;
    }
    const auto find = [&](const char* name) { return dlsym(handle, name); };
    auto* library = new KeyringLibrary{
        .Lookup = reinterpret_cast<decltype(&secret_password_lookup_sync)>(find("secret_password_lookup_sync")),
        .Store = reinterpret_cast<decltype(&secret_password_store_sync)>(find("secret_password_store_sync")),
        .Clear = reinterpret_cast<decltype(&secret_password_clear_sync)>(find("secret_password_clear_sync")),
        .FreePassword = reinterpret_cast<decltype(&secret_password_free)>(find("secret_password_free")),
        .FreeError = reinterpret_cast<decltype(&g_error_free)>(find("g_error_free")),
    };
    if (!library->Lookup || !library->Store || !library->Clear || !library->FreePassword || !library->FreeError) {
        Debug::Log("There is no keyring, so a sign-in lasts for this run only: its library lacks a function.");
        delete library;
        return nullptr;
    }
    return library;
}

const KeyringLibrary* GetKeyringLibrary() {
    // It stays loaded for the rest of the process.
    static const KeyringLibrary* const library = LoadKeyringLibrary();
    return library;
}

// Each data folder has secrets of its own, as it has preferences of its own.
const SecretSchema Schema = {"org.quintor.Credential",
                             SECRET_SCHEMA_NONE,
                             {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

struct Credentials {
    /// An entry without a value is known to be absent.
    std::map<std::string, std::optional<std::string>> Known;
    bool UsesKeyring = false;
    bool HasAsked = false;
};

/// Gives the keyring up for the rest of the run once it fails.
void WithKeyring(const std::function<void(const KeyringLibrary& keyring, const char* folder, GError** error)>& action) {
    bool& usesKeyring = Global<Credentials>().UsesKeyring;
    if (!usesKeyring) {
        return;
    }
    const KeyringLibrary* keyring = GetKeyringLibrary();
    if (!keyring) {
        usesKeyring = false;
        return;
    }
    GError* error = nullptr;
    action(*keyring, Application::GetPersistentDataPath().c_str(), &error);
    if (error) {
        usesKeyring = false;
        Debug::Log(
            Format("There is no keyring, so a sign-in lasts for this run only: {0}", std::string(error->message)));
        keyring->FreeError(error);
    }
}

} // namespace

void UseKeyring() {
    Global<Credentials>().UsesKeyring = true;
}

bool KeepsAcrossRuns() {
    Credentials& credentials = Global<Credentials>();
    // A keyring that fails is known only once it has been asked something.
    if (credentials.UsesKeyring && !std::exchange(credentials.HasAsked, true)) {
        Get("");
    }
    return credentials.UsesKeyring;
}

std::optional<std::string> Get(const std::string& key) {
    const auto [entry, isNew] = Global<Credentials>().Known.try_emplace(key);
    if (isNew) {
        WithKeyring([&](const KeyringLibrary& keyring, const char* folder, GError** error) {
            if (gchar* secret =
                    keyring.Lookup(&Schema, nullptr, error, "folder", folder, "key", key.c_str(), nullptr)) {
                entry->second = secret;
                keyring.FreePassword(secret);
            }
        });
    }
    return entry->second;
}

void Set(const std::string& key, const std::string& secret) {
    Global<Credentials>().Known[key] = secret;
    WithKeyring([&](const KeyringLibrary& keyring, const char* folder, GError** error) {
        keyring.Store(&Schema, SECRET_COLLECTION_DEFAULT, ("Quintor " + key).c_str(), secret.c_str(), nullptr, error,
                      "folder", folder, "key", key.c_str(), nullptr);
    });
}

void Delete(const std::string& key) {
    Global<Credentials>().Known[key].reset();
    WithKeyring([&](const KeyringLibrary& keyring, const char* folder, GError** error) {
        keyring.Clear(&Schema, nullptr, error, "folder", folder, "key", key.c_str(), nullptr);
    });
}

} // namespace Kelvo::CredentialStore
