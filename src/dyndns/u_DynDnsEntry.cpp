#include "u_DynDnsEntry.h"

#include "u_BwStringfunc.h"
#include "u_Kalmora.h"

TDynDnsEntry::TDynDnsEntry()
    : Provider(DefaultAccountProvider), Username("username"), Password("mintcake"), Hostname("new"),
      Domain(DefaultAccountProvider)
{}

TDynDnsEntry::TDynDnsEntry(const TDynDnsProviders &providers) : TDynDnsEntry()
{
    if (const TProviderData *provider = providers.FindByName(Provider))
        ProviderId = provider->Id();
}

std::string TDynDnsEntry::FullName() const
{
    return Format("%s.%s", {Hostname, Domain});
}

const TProviderData *ProviderOf(const TDynDnsEntry &account, const TDynDnsProviders &providers)
{
    return account.ProviderId ? providers.FindById(*account.ProviderId) : providers.FindByName(account.Provider);
}
