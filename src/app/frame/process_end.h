#pragma once

// How the program ends once the user closed it. The event loop ends with the
// code quit() was given; the host then takes the window and the views down
// and destroys the application object, whose clean-up routines run: the
// database worker finishes its queued jobs and closes its files, the network
// goes. The last of those routines writes the preferences and ends the
// process with that code. What Qt would do after it only waits on work that
// nobody needs any more, above all on the host-name lookups started for
// pictures (channel logos, posters): a name server that answers slowly, or
// not at all, would hold the close for seconds.
class ProcessEnd
{
public:
    // Installs that last routine. Called first thing in the module's entry
    // point, before anything else adds one: it runs after them all.
    static void install();
    // Leaves the event loop with `code`; the process ends with it.
    static void quit(int code);
};
