#!/usr/bin/env python3
"""Writes the play scenes of the four environments, the main menu stub, the enemy and effect
templates and the build list under content/.

    python3 tools/make_play_scenes.py                       # everything, every type assumed present
    python3 tools/make_play_scenes.py --steelfall build/x/steelfall
        # asks that build which component types, fields and operations it knows, leaves out what
        # it lacks (listed in a comment at the top of each file), then validates the result

Edit the generator, not its output: it is the package scenegen/ beside this script (one module per
scene family; see scenegen/README.md). Every environment is described once in scenegen/levels.py.
Standard library only.
"""
from scenegen.main import main

if __name__ == "__main__":
    main(__doc__.splitlines()[0])
