# The font files every bundle carries in Contents/Resources/fonts, copied at build time from the
# Debian font packages (fonts-lato, fonts-dejavu-core; scripts/install-deps.sh installs them).
# The user-interface layer maps the editors' font names to these files (platform/ui/font.h).
set(VORLANO_UI_FONT_SOURCES
  /usr/share/fonts/truetype/lato/Lato-Heavy.ttf
  /usr/share/fonts/truetype/lato/Lato-Bold.ttf
  /usr/share/fonts/truetype/lato/Lato-Semibold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
)
