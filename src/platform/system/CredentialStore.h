#pragma once

#include <optional>
#include <string>

/// Secrets such as tokens. They are held in memory for the run and, once `UseKeyring` has been called and
/// the desktop has a keyring, in that keyring too. They never reach the disk in the clear.
namespace Kelvo::CredentialStore {

/// The application calls this; tests do not, and so leave the user's keyring alone.
void UseKeyring();

/// Whether what is set now is found again by the next run: only with a keyring that answers. A learner is told
/// where it is not, since a sign-in then lasts for this run only.
bool KeepsAcrossRuns();

std::optional<std::string> Get(const std::string& key);
void Set(const std::string& key, const std::string& secret);
void Delete(const std::string& key);

} // namespace Kelvo::CredentialStore
