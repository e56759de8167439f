# The program's SVG icon drawn as PNGs of fixed sizes, by the render_icon tool built here: for
# desktops that look for pictures of fixed sizes, and for the window icon, which is then read
# without loading the SVG engine.
add_executable(render_icon ${PROJECT_SOURCE_DIR}/resources/tools/render_icon.cpp)
target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg tl97_warnings)

set(TL97_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/icons/tallimer97.svg)

# Adds to OUT_VAR the PNG drawn at SIZE under DIR/SIZExSIZE/tallimer97.png, with its rule.
function(tl97_render_icon size dir out_var)
    set(png ${dir}/${size}x${size}/tallimer97.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/${size}x${size}
        COMMAND render_icon ${TL97_ICON_SVG} ${size} ${png}
        DEPENDS render_icon ${TL97_ICON_SVG}
        COMMENT "Drawing the ${size}x${size} icon")
    set(${out_var} ${${out_var}} ${png} PARENT_SCOPE)
endfunction()
