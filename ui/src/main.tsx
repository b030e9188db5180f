import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './main.css';

function App() {
  return <h1>Harrowmint</h1>;
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

// Loaded on demand (a chunk of its own): tells the page whether it runs in the native host.
void import('./bridge').then((bridge) => {
  document.documentElement.dataset.host = bridge.isNativeHost() ? 'native' : 'browser';
});
