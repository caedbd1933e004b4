/* Preloaded into the program by the end-to-end roads: a host name under
 * "slow.invalid" takes a minute to fail to resolve, as behind a name server
 * that does not answer (each such lookup is written to the standard error
 * as it starts); every other name resolves as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netdb.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static const char kSlowSuffix[] = ".slow.invalid";

int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints, struct addrinfo **res)
{
    typedef int (*Resolver)(const char *, const char *, const struct addrinfo *, struct addrinfo **);
    static Resolver real = NULL;
    if (node) {
        const size_t length = strlen(node);
        const size_t suffix = sizeof kSlowSuffix - 1;
        if (length >= suffix && strcmp(node + length - suffix, kSlowSuffix) == 0) {
            fprintf(stderr, "slow_host_lookup: %s\n", node);
            sleep(60);
            return EAI_AGAIN;
        }
    }
    if (!real)
        real = (Resolver)dlsym(RTLD_NEXT, "getaddrinfo");
    return real(node, service, hints, res);
}
