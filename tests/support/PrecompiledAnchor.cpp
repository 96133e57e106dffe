// Nothing of its own: the program that makes the test programs' precompiled headers.
