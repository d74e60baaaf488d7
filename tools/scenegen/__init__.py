"""The scene generator: builds the committed scenes, templates and build list under content/."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
