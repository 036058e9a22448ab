// The loadable library: the export itself lives in plugin_entry.cpp.
