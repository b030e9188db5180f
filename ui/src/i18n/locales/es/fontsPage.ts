// The settings window's Fonts page, in Spanish.

export const fontsPage = {
  wholeApp: {
    heading: 'Fuentes V5 para toda la app',
    useShell: 'Usar la fuente de la interfaz en toda la app',
    useAssistant: 'Usar la fuente de Ayuda IA en toda la app',
    note: 'Copia la familia tipográfica, la fuente de Google, el grosor, el espaciado y la transformación del texto en la interfaz, las pestañas, el dock, la configuración, Ayuda IA y la barra de estado, conservando el tamaño propio de cada zona.',
  },
  zones: {
    shell: 'Interfaz (UI)',
    tabs: 'Pestañas',
    presetDock: 'Dock de comandos',
    settings: 'Diálogo de configuración',
    assistant: 'Ventana de Ayuda IA',
    statusBar: 'Barra de estado',
  },
  systemDefault: '(Predeterminada del sistema)',
  defaultMono: '(Monoespaciada predeterminada)',
  bundledSuffix: ' (incluida)',
  systemSuffix: ' (sistema)',
  localSuffix: ' (local)',
  detectedSuffix: ' (detectada)',
  customStack: 'Lista de fuentes personalizada',
  fontStack: 'Lista de fuentes',
  size: 'Tamaño',
  weight: 'Grosor',
  boldWeight: 'Grosor de la negrita',
  google: {
    heading: 'Google Fonts',
    enable: 'Activar la carga de Google Fonts',
    note: 'Desactivado de forma predeterminada. Si está desactivado, el tema actual se limita a las fuentes incluidas y los selectores de abajo solo muestran opciones incluidas.',
  },
  terminal: {
    heading: 'Fuente del terminal',
    brightBold: 'El texto en negrita usa colores ANSI brillantes',
    detecting: 'Comprobando qué grosores de esta fuente se renderizan de forma distinta...',
    detected: 'Grosores probablemente distintos en esta app: {{weights}}. Es una estimación basada en el renderizado, no un inventario de fuentes del sistema.',
    fileWeights: 'Grosores reales de los archivos de esta fuente: {{weights}}.',
    files: 'Archivos: {{files}}.',
  },
};
