// placeholder until the folder has its own sources
